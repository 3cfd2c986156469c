# What the Windows cross builds share, included by mingw-i686.cmake and
# mingw-x86_64.cmake once they have set CORVANE_MINGW_PREFIX (the compilers'
# target triplet) and CORVANE_WINE (the Wine loader that runs their programs).
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: the programs format long blocks of the stream on
# several threads (std::thread), and GoogleTest needs std::mutex; the win32
# model has neither. Its thread library is linked in statically, so nothing
# is shipped beside the programs.
set(CORVANE_MINGW_THREADS posix CACHE STRING "Thread model of the MinGW-w64 compilers: win32 or posix")
find_program(CMAKE_C_COMPILER NAMES ${CORVANE_MINGW_PREFIX}-gcc-${CORVANE_MINGW_THREADS} REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${CORVANE_MINGW_PREFIX}-g++-${CORVANE_MINGW_THREADS} REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${CORVANE_MINGW_PREFIX}-windres REQUIRED)

# Libraries built for Windows elsewhere (GoogleTest for the test build) are
# found under the extra roots.
set(CORVANE_MINGW_EXTRA_ROOTS "" CACHE STRING "Install prefixes of other Windows builds to search")
set(CMAKE_FIND_ROOT_PATH /usr/${CORVANE_MINGW_PREFIX} ${CORVANE_MINGW_EXTRA_ROOTS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program runs from a copied folder: no MinGW runtime DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run under Wine when a step needs to run them (ctest).
# Test programs are listed when ctest runs them, not after each link, so a
# build needs no Wine and no machine support for running what it builds.
if(CORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANE_WINE})
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
