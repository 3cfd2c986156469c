# Cross build for 32-bit Windows (i686) with Debian's MinGW-w64 compilers.
#   cmake --preset windows-x86
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CORVANE_MINGW_PREFIX i686-w64-mingw32)

# Doubles are computed with SSE2, as on x86-64, so that a double expression is
# rounded to double at every step and not kept in the x87 registers; long
# double (Extended) stays the 80-bit x87 type on both.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Wine's `wine` runs 32-bit Windows programs (with its 32-bit loader).
find_program(CORVANE_WINE wine)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
