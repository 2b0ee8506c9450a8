# Warnings we keep clean across the whole tree.
add_library(tarnvale_warnings INTERFACE)
target_compile_options(tarnvale_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(TARNVALE_WERROR)
  target_compile_options(tarnvale_warnings INTERFACE -Werror)
endif()
