# Our own targets are built strictly; third-party headers come in as SYSTEM.
# GCC 12 reports -Wrestrict inside std::string at -O3 for plain concatenations
# (a known false positive of that compiler), so that one stays a warning.
function(excavator_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-restrict)
  endif()
endfunction()
