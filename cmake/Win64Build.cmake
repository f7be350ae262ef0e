# Cross-build of the Windows programs with x86_64-w64-mingw32, whenever that compiler and its
# resource compiler are installed; and the wine prefix that the tests under wine share.
#   QUARRIN_WIN64       ON when the Windows programs are built
#   QUARRIN_WIN64_DIR   their build folder
#   QUARRIN_WINE64      the wine64 program, when the tests under wine can run
#   QUARRIN_WINE_PREFIX_STATE  the file that names the shared prefix; a test under wine reads it
#                       and requires the CTest fixture wine_prefix
# Folders append their settings for the cross-build with
#   set_property(GLOBAL APPEND PROPERTY QUARRIN_WIN64_ARGS -DNAME=VALUE)
# and the top level calls quarrin_win64_build() after all folders.
include(ExternalProject)

find_program(QUARRIN_MINGW_CXX x86_64-w64-mingw32-g++)
find_program(QUARRIN_MINGW_WINDRES x86_64-w64-mingw32-windres)
find_program(QUARRIN_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
# Debian's wine64 package leaves wine64 outside PATH unless the wine package is installed too.
find_program(QUARRIN_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUARRIN_WINE64 wine64)

# The sanitizer tree leaves them out: the plain tree builds and tests them, and the sanitizers do not
# reach a cross-built program.
set(QUARRIN_WIN64 OFF)
if(QUARRIN_MINGW_CXX AND QUARRIN_MINGW_WINDRES AND QUARRIN_MINGW_OBJDUMP AND NOT QUARRIN_SANITIZE)
  set(QUARRIN_WIN64 ON)
endif()
set(QUARRIN_WIN64_DIR "${CMAKE_BINARY_DIR}/win64")
set(QUARRIN_WINE_PREFIX_STATE "${CMAKE_BINARY_DIR}/wine-prefix.path")

function(quarrin_win64_build)
  if(NOT QUARRIN_WIN64)
    message(STATUS "x86_64-w64-mingw32 not found: the Windows programs are not built")
    return()
  endif()
  get_property(args GLOBAL PROPERTY QUARRIN_WIN64_ARGS)
  ExternalProject_Add(win64
    SOURCE_DIR "${CMAKE_SOURCE_DIR}/cmake/win64"
    BINARY_DIR "${QUARRIN_WIN64_DIR}"
    CMAKE_ARGS
      "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake"
      -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
      "-DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}"
      "-DQUARRIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      "-DQUARRIN_VERSION=${PROJECT_VERSION}"
      ${args}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)

  if(QUARRIN_TESTS AND QUARRIN_WINE64)
    # Made once per test run (wineboot takes up to half a minute), removed at the end.
    set(script "${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh")
    add_test(NAME wine_prefix_setup
      COMMAND "${script}" setup "${QUARRIN_WINE64}" "${QUARRIN_WINE_PREFIX_STATE}")
    add_test(NAME wine_prefix_cleanup
      COMMAND "${script}" cleanup "${QUARRIN_WINE64}" "${QUARRIN_WINE_PREFIX_STATE}")
    set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
    set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
  endif()
endfunction()
