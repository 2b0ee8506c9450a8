# Sanitizers. TARNVALE_SANITIZE: AddressSanitizer + UBSan for the test build; any finding
# aborts the test. TARNVALE_TSAN: ThreadSanitizer for the threaded parts (scripts/tsan.sh
# builds only the tests labelled tsan). The two cannot go into one binary.
option(TARNVALE_TSAN "Build with ThreadSanitizer" OFF)
if(TARNVALE_SANITIZE AND TARNVALE_TSAN)
  message(FATAL_ERROR "TARNVALE_SANITIZE and TARNVALE_TSAN cannot be on together")
endif()
option(TARNVALE_FULL_DEBUG_INFO "Sanitizer builds: full debug information instead of line tables" OFF)
if(TARNVALE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # A sanitizer's report needs functions, files and lines, which line tables give (the
  # last -g wins); full information is for a debugger and costs a tenth of the build.
  if(NOT TARNVALE_FULL_DEBUG_INFO)
    add_compile_options(-g1)
  endif()
endif()
if(TARNVALE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
