# Our own targets are built strictly; third-party headers come in as SYSTEM.
function(excavator_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
