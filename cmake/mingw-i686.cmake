# Cross build for 32-bit Windows (i686) with Debian's MinGW-w64 compilers.
#   cmake --preset windows-x86
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CORVANE_MINGW_PREFIX i686-w64-mingw32)
# The programs use the win32 thread model (nothing to ship beside them);
# GoogleTest needs std::mutex, which only the posix model has.
set(CORVANE_MINGW_THREADS win32 CACHE STRING "Thread model of the MinGW-w64 compilers: win32 or posix")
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

# Doubles are computed with SSE2, as on x86-64, so that a double expression is
# rounded to double at every step and not kept in the x87 registers; long
# double (Extended) stays the 80-bit x87 type on both.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Each program runs from a copied folder: no MinGW runtime DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run under Wine when a step needs to run them.
find_program(CORVANE_WINE wine)
if(CORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANE_WINE})
endif()
