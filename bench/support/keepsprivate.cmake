# Runs one benchmark, at the first size of each of its kinds, as whoever runs
# it would, with a home folder of its own, and fails when the benchmark left
# anything there: the windows it measures save their geometry when they
# close, and that must not land in the settings of the person measuring.
#
#   cmake -DBENCH=<program> -DHOME_DIR=<empty folder to use> -P keepsprivate.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
# The first size of each benchmark, measured once over a small store, opens
# and closes the same windows as the whole measurement, in a fraction of the
# time.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env TESSARIN_BENCH_PAIRS=1 TESSARIN_BENCH_SMALL=1 "${BENCH}" --benchmark_list_tests=true
  RESULT_VARIABLE listed
  OUTPUT_VARIABLE names
  ERROR_QUIET)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${BENCH} could not list its benchmarks")
endif()
string(REPLACE "\n" ";" names "${names}")
set(families)
set(firsts)
foreach(name IN LISTS names)
  string(REGEX REPLACE "/.*" "" family "${name}")
  if(family AND NOT family IN_LIST families)
    list(APPEND families "${family}")
    list(APPEND firsts "${name}")
  endif()
endforeach()
if(NOT families)
  message(FATAL_ERROR "${BENCH} lists no benchmarks")
endif()
list(JOIN firsts "|" filter)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME
          "HOME=${HOME_DIR}" TESSARIN_BENCH_PAIRS=1 TESSARIN_BENCH_SMALL=1 "${BENCH}" --benchmark_min_time=0
          "--benchmark_filter=^(${filter})$"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
file(REMOVE_RECURSE "${HOME_DIR}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BENCH} ended with ${result}:\n${errors}")
endif()
foreach(family IN LISTS families)
  if(NOT report MATCHES "(^|\n)${family}/")
    message(FATAL_ERROR "${BENCH} did not run ${family}:\n${report}${errors}")
  endif()
endforeach()
if(left)
  list(JOIN left "\n  " written)
  message(FATAL_ERROR "${BENCH} wrote into its user's home folder:\n  ${written}")
endif()
