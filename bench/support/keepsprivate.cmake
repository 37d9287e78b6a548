# Runs one benchmark once over, as whoever runs it would, with a home folder
# of its own, and fails when the benchmark left anything there: the windows
# it measures save their geometry when they close, and that must not land in
# the settings of the person measuring.
#
#   cmake -DBENCH=<program> -DHOME_DIR=<empty folder to use> -P keepsprivate.cmake

file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME
          "HOME=${HOME_DIR}" "${BENCH}" --benchmark_min_time=0
  RESULT_VARIABLE result
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BENCH} ended with ${result}:\n${errors}")
endif()
if(left)
  list(JOIN left "\n  " written)
  message(FATAL_ERROR "${BENCH} wrote into its user's home folder:\n  ${written}")
endif()
