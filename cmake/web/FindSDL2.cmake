# SDL2 built for the browser into the web dependency prefix (see ./web).
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
  target_include_directories(SDL2::SDL2 INTERFACE ${EXCAVATOR_WEB_PREFIX}/include ${EXCAVATOR_WEB_PREFIX}/include/SDL2)
  target_link_libraries(SDL2::SDL2 INTERFACE ${EXCAVATOR_WEB_PREFIX}/lib/libSDL2.a)
endif()
set(SDL2_FOUND TRUE)
