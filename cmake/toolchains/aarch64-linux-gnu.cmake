# Cross build for ARM64 Linux on a Debian x86-64 host, with Debian's cross
# compiler and the arm64 multiarch libraries (dpkg --add-architecture arm64;
# the packages are in scripts/packages-cross-arm64.txt). Test programs run
# through qemu-aarch64; Qt's build tools (moc, uic, rcc) run from the host's
# own Qt installation.
#
#   cmake -S . -B build-arm64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CALC_CROSS_TRIPLET aarch64-linux-gnu)
set(CALC_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
