# Helpers that keep every room's CMakeLists short and alike.

# Strict warnings for our own code (protoc's output builds clean under them too).
function(tessarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(TESSARIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O2 and above reports std::string copies it has inlined as
    # overlapping (GCC bug 105329), in code that copies nothing of its own.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict>)
    endif()
  endif()
endfunction()

# tessarin_library(<name> SOURCES ... [DEPENDS ...]): one library per layout folder.
function(tessarin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tessarin_warnings(${name})
endfunction()

# tessarin_test(<name> SOURCES ... [DEPENDS ...] [SHARDS <n>]): one GoogleTest
# executable per library, run by CTest as one process, so a case costs its own
# time and not a process start; a failure still shows the whole GoogleTest
# output. An executable that runs long is split into <n> entries with
# GoogleTest's own sharding, which CTest runs side by side. Every case must
# therefore pass beside any other case of its executable, in any order.
function(tessarin_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  tessarin_warnings(${name})
  if(NOT DEFINED ARG_SHARDS)
    set(ARG_SHARDS 1)
  elseif(NOT ARG_SHARDS MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "tessarin_test(${name}): SHARDS must be a whole number from 1, not '${ARG_SHARDS}'")
  endif()
  if(ARG_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(entry ${name}.shard-${number}-of-${ARG_SHARDS})
    add_test(NAME ${entry} COMMAND ${name})
    # Shards of one executable are the longest entries: start them first.
    set_tests_properties(${entry} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      COST ${ARG_SHARDS})
  endforeach()
endfunction()

# tessarin_bench(<name> SOURCES ... [DEPENDS ...])
function(tessarin_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  tessarin_warnings(${name})
  # A benchmark that measures windows runs once in the tests, to show it
  # keeps out of the settings of whoever runs it.
  if(TESSARIN_BUILD_TESTS AND tessarin_bench_offscreen_main IN_LIST ARG_DEPENDS)
    add_test(NAME ${name}.keeps_private
      COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:${name}>
              -DHOME_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
              -P ${PROJECT_SOURCE_DIR}/bench/support/keepsprivate.cmake)
  endif()
endfunction()

# tessarin_fuzz(<name> SOURCES ... [DEPENDS ...] CORPUS <dir> [BALANCE <input>...])
# With TESSARIN_FUZZ a libFuzzer binary; otherwise a replayer of the stored
# corpus, registered as an ordinary test, and of each BALANCE input many
# times over, which must keep nothing from run to run.
function(tessarin_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS;BALANCE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  tessarin_warnings(${name})
  if(TESSARIN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE tessarin_fuzz_replay)
    add_test(NAME ${name}.corpus COMMAND ${name} ${ARG_CORPUS})
    # Stored inputs that must leave the process as they found it, run again
    # and again (counted only under AddressSanitizer).
    foreach(input IN LISTS ARG_BALANCE)
      get_filename_component(input_name ${input} NAME)
      add_test(NAME ${name}.balance.${input_name} COMMAND ${name} --balance 16 ${input})
      set_tests_properties(${name}.balance.${input_name} PROPERTIES SKIP_RETURN_CODE 77)
    endforeach()
  endif()
endfunction()

# tessarin_program_link(<target>): the link settings of a program a person
# starts. The archives linked in leave tens of thousands of relative
# relocations in the executable; packed, their table shrinks from hundreds of
# kilobytes to a few, so fewer pages are read and kept before main() runs.
# The table stays read-only after start-up as before.
#
# Before main() runs, the dynamic linker looks up every symbol that every
# loaded library needs from another (or, for ACE, from itself) in the
# program's list of libraries, in the order the program names them, and
# each library it passes on the way costs a miss. The program names first
# the libraries that define the most of those symbols: Qt Core, ACE, Qt Gui,
# the C++ and C libraries, Qt Widgets; the rest follow as the linker meets
# them. Each symbol keeps one definition: all these libraries define twice
# is the toolkit's shared template data, which every library then finds in
# one place as before. Sanitizer builds keep the usual order, in which the
# sanitizer's runtime comes first as it must.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TESSARIN_LINKER_PACKS_RELATIVE_RELOCS)
function(tessarin_program_link target)
  if(TESSARIN_LINKER_PACKS_RELATIVE_RELOCS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
  if(NOT TESSARIN_SANITIZE)
    target_link_options(${target} PRIVATE
      "LINKER:--push-state,--no-as-needed"
      "$<TARGET_LINKER_FILE:Qt6::Core>" "${ACE_LINK_LIBRARIES}" "$<TARGET_LINKER_FILE:Qt6::Gui>"
      "-l:libstdc++.so.6" "-l:libc.so.6" "$<TARGET_LINKER_FILE:Qt6::Widgets>"
      "LINKER:--pop-state")
  endif()
endfunction()
