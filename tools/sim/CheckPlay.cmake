# Runs `tarnvale-sim play` twice with the same level, seed and script and checks that the
# round is reproducible: the same JSON lines both times, one line per action plus the
# opening, and the impossible tap reported as refused.
# Usage: cmake -DSIM=<tarnvale-sim> -DSCRIPT=<file> -P CheckPlay.cmake
foreach(run 1 2)
  execute_process(COMMAND ${SIM} play --level 12 --seed 77 --script ${SCRIPT}
                  OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tarnvale-sim play failed (${rc})")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with the same seed and script differ")
endif()
string(REGEX MATCHALL "\n" newlines "${out1}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 8)
  message(FATAL_ERROR "expected 8 lines (the opening and 7 actions), got ${lines}")
endif()
if(NOT out1 MATCHES "\"refused\":\"no board card 999\"")
  message(FATAL_ERROR "the tap of a card that does not exist was not refused")
endif()
