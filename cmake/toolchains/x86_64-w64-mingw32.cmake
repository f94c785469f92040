# Cross build for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64-posix: the POSIX threads flavour, which std::thread
# and Qt need). Qt for Windows, when the window is built, is named with
# CALC_WINDOWS_QT (its prefix), and its build tools come from the host's Qt
# of the same version (QT_HOST_PATH). Programs are run under Wine when the
# build or the tests need to run one.
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
#     [-DCALC_WINDOWS_QT=/path/to/qt6-windows -DQT_HOST_PATH=/usr]
#
# The presets windows-lean (no Qt) and windows (with Qt) set this up.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The cross compiler's own files, and Qt for Windows: found only there, never
# the host's libraries or Qt.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(CALC_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CALC_WINDOWS_QT})
  list(APPEND CMAKE_PREFIX_PATH ${CALC_WINDOWS_QT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(CALC_WINE NAMES wine wine64)
if(CALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_WINE})
else()
  # Built where Wine is not (the Debian 13 root, for Qt's tools), the tests
  # are run from the host, whose Wine is found on its PATH then.
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
