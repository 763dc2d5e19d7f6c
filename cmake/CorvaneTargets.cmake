# Helpers every CMakeLists of the project uses, so that warnings, test labels,
# fuzz targets and benchmarks are set up one way.

# Our own code builds with warnings as errors; third-party headers come in as SYSTEM.
function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
endfunction()

# The macro only the sources of library <lib> see: CORVANE_INSIDE_ and the target's name
# upper-cased without its corvane_ prefix (corvane_d3dx9_mesh: CORVANE_INSIDE_D3DX9_MESH).
# A library's internal headers refuse to compile without it (see platform/README.md).
function(corvane_inside_macro lib out)
  string(REGEX REPLACE "^corvane_" "" bare ${lib})
  string(TOUPPER ${bare} bare)
  set(${out} CORVANE_INSIDE_${bare} PARENT_SCOPE)
endfunction()

# Lets target compile against the internal headers of each library named: tests,
# benchmarks and fuzz targets of a library's internals, and a library built on a
# sibling's internals, say so with INTERNALS <lib>...
function(corvane_reach_internals target)
  foreach(lib ${ARGN})
    corvane_inside_macro(${lib} macro)
    target_compile_definitions(${target} PRIVATE ${macro})
  endforeach()
endfunction()

# corvane_library(<name> [INTERFACE] SOURCES ... [LIBRARIES ...] [INTERNALS lib...])
# A library of the project: the repository root is on its include path so code
# includes "platform/d3d9.h", "worldfile/ChunkFile.h" and so on. Its own sources see its
# CORVANE_INSIDE_ macro, and so reach its internal headers.
function(corvane_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;LIBRARIES;INTERNALS" ${ARGN})
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBRARIES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES})
    corvane_reach_internals(${name} ${name} ${ARG_INTERNALS})
    corvane_warnings(${name})
  endif()
endfunction()

# corvane_add_test(<name> LABEL unit|gl|gui SOURCES ... [LIBRARIES ...] [INTERNALS lib...]
#                  [TIMEOUT s] [ENVIRONMENT VAR=value])
# One GoogleTest executable; each test case becomes a CTest test with the label. Its main
# (tests/support/TestMain.cpp) sets the process up before any test runs: unit and gl tests
# on the headless window backend, with or without a display, gui tests on GTK. Discovered
# tests receive one ENVIRONMENT entry at most (a list would reach them cut to its first);
# what every test program needs belongs in that main instead.
function(corvane_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT;INTERNALS" ${ARGN})
  if(NOT ARG_LABEL MATCHES "^(unit|gl|gui)$")
    message(FATAL_ERROR "corvane_add_test(${name}): LABEL must be unit, gl or gui")
  endif()
  list(LENGTH ARG_ENVIRONMENT environmentCount)
  if(environmentCount GREATER 1)
    message(FATAL_ERROR "corvane_add_test(${name}): one ENVIRONMENT entry at most")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_LABEL STREQUAL "gui")
    # GUI tests share one display's pointer and keyboard.
    set(serial TRUE)
    set(main corvane_test_main_gtk)
  else()
    set(serial FALSE)
    set(main corvane_test_main_headless)
  endif()
  set(properties LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ${main} GTest::gmock GTest::gtest)
  corvane_reach_internals(${name} ${ARG_INTERNALS})
  target_compile_definitions(${name} PRIVATE
      CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      CORVANE_SHARED_DIR="${CORVANE_SHARED_DIR}")
  corvane_warnings(${name})
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
endfunction()

# corvane_add_fuzzer(<name> SOURCES ... [LIBRARIES ...] [INTERNALS lib...] [SEEDS dir...]
#                    [SEED_GENERATOR target])
# A libFuzzer target (LLVMFuzzerTestOneInput). In the fuzz preset it links libFuzzer and
# becomes a CTest test labelled fuzz that runs for CORVANE_FUZZ_SECONDS; in every other
# build it links a replay driver and becomes a unit test that runs every seed once, so the
# seeds are checked under the sanitizers of the asan preset too.
# SEED_GENERATOR names an executable that writes seeds into the folder given as its
# only argument; it runs before the fuzzer as a test fixture.
function(corvane_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEED_GENERATOR" "SOURCES;LIBRARIES;SEEDS;INTERNALS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  corvane_reach_internals(${name} ${ARG_INTERNALS})
  corvane_warnings(${name})
  add_dependencies(corvane_fuzzers ${name})

  set(seed_dirs ${ARG_SEEDS})
  if(ARG_SEED_GENERATOR)
    add_dependencies(corvane_fuzzers ${ARG_SEED_GENERATOR})
    set(generated "${CMAKE_BINARY_DIR}/fuzz-seeds/${name}")
    add_test(NAME ${name}_seeds_generate COMMAND ${ARG_SEED_GENERATOR} ${generated})
    set_tests_properties(${name}_seeds_generate PROPERTIES FIXTURES_SETUP ${name}_seeds)
    list(APPEND seed_dirs ${generated})
  endif()

  if(CORVANE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(corpus "${CMAKE_BINARY_DIR}/fuzz-corpus/${name}")
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${name}
        COMMAND ${name} -max_total_time=${CORVANE_FUZZ_SECONDS} -rss_limit_mb=2048
                -timeout=10 -print_final_stats=1 ${corpus} ${seed_dirs})
    set(label fuzz)
    math(EXPR timeout "${CORVANE_FUZZ_SECONDS} + 120")
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${seed_dirs})
    set(label unit)
    set(timeout 300)
  endif()
  # The leak check's options are those of tests/support/TestMain.cpp, which says why.
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout}
      ENVIRONMENT "CORVANE_BACKEND=headless;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")
  if(ARG_SEED_GENERATOR)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${name}_seeds)
    set_tests_properties(${name}_seeds_generate PROPERTIES LABELS ${label})
  endif()
endfunction()

# corvane_add_bench(<name> SOURCES ... [LIBRARIES ...] [INTERNALS lib...] [ARGS ...] [DISPLAY])
# A benchmark program in bench/, built with everything else and by the target
# corvane_benchmarks. scripts/bench runs every benchmark declared here, in the order they
# are declared, with ARGS: on the headless window backend, or with DISPLAY on a display's
# own backend (under Xvfb when there is no display). CMake writes that list to
# <build>/bench/benchmarks.tsv, a line per benchmark: name, headless or display, the
# executable, then the arguments, separated by tabs. A benchmark prints its verdict lines
# last (bench/support/Targets.h) and exits non-zero when a target is missed.
function(corvane_add_bench name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBRARIES;ARGS;INTERNALS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  corvane_reach_internals(${name} ${ARG_INTERNALS})
  target_compile_definitions(${name} PRIVATE
      CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      CORVANE_SHARED_DIR="${CORVANE_SHARED_DIR}")
  corvane_warnings(${name})

  if(NOT TARGET corvane_benchmarks)
    add_custom_target(corvane_benchmarks)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL corvane_write_bench_list)
  endif()
  add_dependencies(corvane_benchmarks ${name})
  set(backend headless)
  if(ARG_DISPLAY)
    set(backend display)
  endif()
  list(JOIN ARG_ARGS "\t" arguments)
  set_property(GLOBAL APPEND_STRING PROPERTY CORVANE_BENCH_LIST
      "${name}\t${backend}\t$<TARGET_FILE:${name}>\t${arguments}\n")
endfunction()

# Writes the list of benchmarks that scripts/bench runs; called once every CMakeLists is read.
function(corvane_write_bench_list)
  get_property(benchmarks GLOBAL PROPERTY CORVANE_BENCH_LIST)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bench/benchmarks.tsv CONTENT "${benchmarks}")
endfunction()
