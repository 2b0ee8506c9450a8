# Warnings we keep clean across the whole tree, in every build type.
add_library(tarnvale_warnings INTERFACE)
target_compile_options(tarnvale_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wimplicit-fallthrough
  # GCC 12's optimiser reports overlapping copies inside std::string that cannot happen.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(TARNVALE_WERROR)
  target_compile_options(tarnvale_warnings INTERFACE -Werror)
endif()
