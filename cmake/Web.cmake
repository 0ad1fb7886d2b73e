# The browser build (emcmake cmake ... -DEXCAVATOR_WEB_PREFIX=DIR): SDL2 and
# Bullet come from DIR (built by ./web from Debian's source packages), the
# header-only libraries from Debian, and the Find modules of cmake/web stand
# in for the host's pkg-config and package files.
if(NOT EXCAVATOR_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs -DEXCAVATOR_WEB_PREFIX=<folder with SDL2 and Bullet built for the web> (./web makes it)")
endif()
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/web)

# A folder holding only the header-only libraries, so the host's /usr/include stays out.
set(EXCAVATOR_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${EXCAVATOR_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${EXCAVATOR_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${EXCAVATOR_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Debian links its compiled stb; here the one implementation unit stands in for it.
add_library(excavator_web_stb STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web/StbImplementation.cpp)
target_include_directories(excavator_web_stb PRIVATE /usr/include/stb)
