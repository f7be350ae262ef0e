# quarrin_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary per library area, registered with CTest as one test.
# Tests find the shared samples through QUARRIN_SHARED_DIR and their own
# fixtures through QUARRIN_FIXTURES_DIR (the tests/fixtures folder beside them); the helpers
# they share are in tests/support/quarrin/testing/TestSupport.hpp.
function(quarrin_add_test name)
  if(NOT QUARRIN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # The shared test support (quarrin/testing/TestSupport.hpp).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    QUARRIN_SHARED_DIR="${QUARRIN_SHARED_DIR}"
    QUARRIN_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    QUARRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
endfunction()
