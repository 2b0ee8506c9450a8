# Warnings we keep clean across the whole tree, in every build type.
add_library(tarnvale_warnings INTERFACE)
target_compile_options(tarnvale_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wimplicit-fallthrough
  # GCC 12's optimiser reports overlapping copies inside std::string that cannot happen.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # In GCC 12's optimised builds, a literal put before a temporary string ("+" + text) has
  # std::string's insert(0, ...) inlined, and the optimiser then reports a copy of 2^63 bytes
  # or more (as an overflow, else as an out-of-bounds pointer) that cannot happen. Off there
  # only: the debug build with the sanitizers and the clang build keep both.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-Wno-stringop-overflow;-Wno-array-bounds>)
if(TARNVALE_WERROR)
  target_compile_options(tarnvale_warnings INTERFACE -Werror)
endif()
