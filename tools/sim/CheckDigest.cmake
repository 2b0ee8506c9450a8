# The reference run: one long seeded autoplay of the real round over the first 400 shipped
# levels (every card kind is in them), hashed over the final table of each round, compared
# with the stored digest. A change in how any round plays (rules, deal, timing, the greedy
# player, those levels' files) changes the digest.
#
# When a change of play is intended, refresh the stored digest and commit it with the change:
#   build/<dir>/tools/tarnvale-sim autoplay --levels 1-400 --games 1 --seed 20261225 --add5 1 --digest 1 \
#     2>/dev/null | grep digest
# and put the "digest" value into tools/sim/reference_digest.txt (say in the commit why play changed).
# Usage: cmake -DSIM=<tarnvale-sim> -DREFERENCE=<file> -P CheckDigest.cmake
execute_process(COMMAND ${SIM} autoplay --levels 1-400 --games 1 --seed 20261225 --add5 1 --digest 1
                OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tarnvale-sim autoplay failed (${rc})")
endif()
if(NOT out MATCHES "\"digest\":\"([0-9a-f]+)\",\"rounds\":([0-9]+)")
  message(FATAL_ERROR "no digest line in the output of tarnvale-sim autoplay")
endif()
set(digest ${CMAKE_MATCH_1})
set(rounds ${CMAKE_MATCH_2})
if(NOT rounds EQUAL 400)
  message(FATAL_ERROR "the reference run played ${rounds} rounds, not 400")
endif()
file(STRINGS ${REFERENCE} stored REGEX "^[0-9a-f]+$" LIMIT_COUNT 1)
if(NOT digest STREQUAL stored)
  message(FATAL_ERROR "the reference run now hashes to ${digest}, the stored digest is ${stored}: "
                      "how rounds play has changed. If that is intended, store the new digest "
                      "(see the head of tools/sim/CheckDigest.cmake).")
endif()
