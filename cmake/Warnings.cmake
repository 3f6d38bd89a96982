# Warnings every target of ours compiles with; the tree stays clean under them.
function(roll_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
endfunction()
