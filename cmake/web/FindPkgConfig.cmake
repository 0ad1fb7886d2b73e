# The browser build has no pkg-config: the two modules the engine asks it for
# (bullet, SDL2_mixer, stb) are made here from the web dependency prefix and Debian's
# header-only stb.
set(PKG_CONFIG_FOUND TRUE)
function(pkg_check_modules prefix)
  if(TARGET PkgConfig::${prefix})
    return()
  endif()
  cmake_parse_arguments(P "REQUIRED;IMPORTED_TARGET" "" "" ${ARGN})
  set(module ${P_UNPARSED_ARGUMENTS})
  add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  if(module STREQUAL "bullet")
    target_include_directories(PkgConfig::${prefix} INTERFACE ${EXCAVATOR_WEB_PREFIX}/include/bullet)
    target_link_libraries(PkgConfig::${prefix} INTERFACE
      ${EXCAVATOR_WEB_PREFIX}/lib/libBulletDynamics.a
      ${EXCAVATOR_WEB_PREFIX}/lib/libBulletCollision.a
      ${EXCAVATOR_WEB_PREFIX}/lib/libLinearMath.a)
  elseif(module STREQUAL "SDL2_mixer")
    target_include_directories(PkgConfig::${prefix} INTERFACE ${EXCAVATOR_WEB_PREFIX}/include/SDL2)
    target_link_libraries(PkgConfig::${prefix} INTERFACE ${EXCAVATOR_WEB_PREFIX}/lib/libSDL2_mixer.a ${EXCAVATOR_WEB_PREFIX}/lib/libSDL2.a)
  elseif(module STREQUAL "stb")
    target_include_directories(PkgConfig::${prefix} INTERFACE /usr/include/stb ${EXCAVATOR_WEB_INCLUDE})
    target_link_libraries(PkgConfig::${prefix} INTERFACE excavator_web_stb)
  else()
    message(FATAL_ERROR "The browser build does not know the pkg-config module '${module}'")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()
