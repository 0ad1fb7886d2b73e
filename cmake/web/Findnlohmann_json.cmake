# Debian's header-only JSON library, seen through a folder that holds only it,
# so the host's /usr/include never shadows the browser's system headers.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${EXCAVATOR_WEB_INCLUDE})
endif()
set(nlohmann_json_FOUND TRUE)
