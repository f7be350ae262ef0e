# The tests run "python3" from PATH. Where that is a launcher that picks an interpreter on every
# call (a version manager's shim costs a second or more a call on a busy machine), the tests find
# the interpreter it picks first on their PATH: a link to it in <build>/test-bin.
if(Python3_EXECUTABLE)
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE _quarrin_python OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _quarrin_python_status)
  if(_quarrin_python_status EQUAL 0 AND EXISTS "${_quarrin_python}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin")
    file(CREATE_LINK "${_quarrin_python}" "${CMAKE_BINARY_DIR}/test-bin/python3" SYMBOLIC)
    set(Python3_EXECUTABLE "${_quarrin_python}")
  endif()
endif()
set(QUARRIN_TEST_PATH "PATH=path_list_prepend:${CMAKE_BINARY_DIR}/test-bin")

# quarrin_add_test(<name> [SHARDS <n>] SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary per library area, registered with CTest as one test, or with SHARDS as n
# tests <name>_1 … <name>_n that each run one share of its cases (GoogleTest's sharding), so that
# a long binary runs on several cores.
# Tests find the shared samples through QUARRIN_SHARED_DIR and their own
# fixtures through QUARRIN_FIXTURES_DIR (the tests/fixtures folder beside them); the helpers
# they share are in tests/support/quarrin/testing/TestSupport.hpp.
function(quarrin_add_test name)
  if(NOT QUARRIN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # The shared test support (quarrin/testing/TestSupport.hpp).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    QUARRIN_SHARED_DIR="${QUARRIN_SHARED_DIR}"
    QUARRIN_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    QUARRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200 ENVIRONMENT_MODIFICATION "${QUARRIN_TEST_PATH}")
    return()
  endif()
  foreach(shard RANGE 1 ${T_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}_${shard} COMMAND ${name})
    set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 1200
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}"
      ENVIRONMENT_MODIFICATION "${QUARRIN_TEST_PATH}")
  endforeach()
endfunction()
