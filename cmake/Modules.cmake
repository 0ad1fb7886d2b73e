# One static library per source folder. A folder's sources are globbed so that
# adding a file never means editing a shared list.
#   excavator_module(NAME eng_core DIR core DEPS ... SYSTEM_DEPS ...)
function(excavator_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(M_SOURCES)
    add_library(${M_NAME} STATIC ${M_SOURCES})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    excavator_warnings(${M_NAME})
    set_property(GLOBAL APPEND PROPERTY EXCAVATOR_STATIC_MODULES ${M_NAME})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test program per test folder, run through ctest.
#   excavator_test(NAME test_core LIBS eng_core)
function(excavator_test)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE EXCAVATOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  excavator_warnings(${T_NAME})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  excavator_whole_archive(${T_NAME})
endfunction()

# Components and enums register themselves from static initialisers that
# nothing else references, so executables keep every object of our static
# libraries: each executable gets all of them once, whole, ahead of its own
# objects (listed again as plain libraries for their system dependencies; a
# plain archive adds nothing that is already defined). Applied once all
# folders are configured, so that libraries defined after the executable
# count too. Taking all of them, not just those an executable names, also
# keeps links whole where modules lean on each other in cycles.
#   excavator_whole_archive(excavator)
function(excavator_whole_archive target)
  # Deferred arguments are read when the call runs, so spell the name out now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _excavator_apply_whole_archive [[${target}]])")
endfunction()
function(_excavator_apply_whole_archive target)
  get_property(modules GLOBAL PROPERTY EXCAVATOR_STATIC_MODULES)
  set(files)
  foreach(m ${modules})
    list(APPEND files "$<TARGET_FILE:${m}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${modules})
endfunction()
