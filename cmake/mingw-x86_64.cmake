# Cross build for 64-bit Windows (x86-64) with Debian's MinGW-w64 compilers.
#   cmake --preset windows-x64
# SSE2 computes doubles by default here; long double (Extended) is the 80-bit
# x87 type, as in the 32-bit build and on Linux.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CORVANE_MINGW_PREFIX x86_64-w64-mingw32)

# Wine's 64-bit loader runs 64-bit Windows programs. Debian keeps it in
# Wine's library folder, off the PATH; the `wine` wrapper would pick the
# 32-bit loader while that is installed.
find_program(CORVANE_WINE wine64 PATHS /usr/lib/wine)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
