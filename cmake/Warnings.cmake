# Our own targets are built strictly; third-party headers come in as SYSTEM.
# GCC 12 at -O3 reports -Wrestrict inside std::string concatenation and
# -Wmaybe-uninitialized inside std::optional copies (known false positives of
# that compiler), so those two stay warnings instead of errors.
function(excavator_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-restrict -Wno-error=maybe-uninitialized)
  endif()
endfunction()
