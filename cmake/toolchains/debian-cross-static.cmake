# Cross build of the Qt-free parts (engine, calc-replay, their tests) for
# another Debian architecture on an x86-64 host: Debian's cross compiler
# (package g++-<triplet>) and the C library it comes with, every program
# linked statically, so that qemu's user-mode emulator runs it with nothing
# of the target installed. No library of the target is looked up: GoogleTest
# is built from its sources (CALC_GTEST_SOURCES).
#
#   cmake -S . -B build-armhf -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian-cross-static.cmake \
#     -DCALC_CROSS_TRIPLET=arm-linux-gnueabihf -DCALC_CROSS_QEMU=qemu-arm
#
# scripts/cross-test.sh names the triplet and emulator of each architecture.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC_CROSS_TRIPLET CALC_CROSS_QEMU)
if(NOT CALC_CROSS_TRIPLET OR NOT CALC_CROSS_QEMU)
  message(FATAL_ERROR "Give -DCALC_CROSS_TRIPLET=<triplet> and -DCALC_CROSS_QEMU=qemu-<machine>")
endif()
string(REGEX REPLACE "-.*" "" processor "${CALC_CROSS_TRIPLET}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${CALC_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALC_CROSS_TRIPLET}-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The tests take it that such a C library reads no installed locale.
set(CALC_STATIC_C_LIBRARY ON)

# The cross compiler's own sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CALC_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs (ctest, and gtest_discover_tests while building) run under
# the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_CROSS_QEMU})
