#!/usr/bin/env bash
# The calculator built for another processor on this x86-64 Debian host,
# its tests run under qemu's user-mode emulation, and the same bits checked:
# calc-replay of that build and of the host's build must print the same
# bytes for the same operands.
#
#   scripts/cross-test.sh ARCH     (arm64 armel armhf i386 ppc64el riscv64 s390x)
#
# arm64 builds everything, the window and its tests included, against the
# arm64 libraries installed beside the host's (preset arm64, packages of
# scripts/packages-cross-arm64.txt). The others build the Qt-free parts
# alone, statically with the cross compiler's C library and GoogleTest from
# its sources (preset cross-static, packages of
# scripts/packages-cross-static.txt): the engine, calc-replay and the tests
# that need no MPFR; nothing of the target architecture is installed.
# The build goes to build-<arch>/ (CROSS_BUILD_DIR), the host's calc-replay
# comes from build/ (BUILD_DIR). SAME_BITS_SCRIPTS, SAME_BITS_NUMBERS and
# SAME_BITS_HEX set how many generated operands are compared besides the
# fixed cases (scripts/same-bits.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ARCH=${1:?usage: $0 ARCH}
# Debian architecture: GNU triplet, qemu's name of the processor.
case $ARCH in
  arm64) TRIPLET=aarch64-linux-gnu MACHINE=aarch64 ;;
  armel) TRIPLET=arm-linux-gnueabi MACHINE=arm ;;
  armhf) TRIPLET=arm-linux-gnueabihf MACHINE=arm ;;
  i386) TRIPLET=i686-linux-gnu MACHINE=i386 ;;
  ppc64el) TRIPLET=powerpc64le-linux-gnu MACHINE=ppc64le ;;
  riscv64) TRIPLET=riscv64-linux-gnu MACHINE=riscv64 ;;
  s390x) TRIPLET=s390x-linux-gnu MACHINE=s390x ;;
  *) echo "usage: $0 arm64|armel|armhf|i386|ppc64el|riscv64|s390x" >&2; exit 2 ;;
esac
QEMU=qemu-$MACHINE
CROSS=${CROSS_BUILD_DIR:-$ROOT/build-$ARCH}
NAME=cross-$ARCH

. scripts/lib.sh
if [[ $(dpkg --print-architecture 2>/dev/null) == "$ARCH" ]]; then
  skip_suite "$NAME" "n/a: this machine is $ARCH: the normal build and its tests already cover it"
fi
[[ -z $(host_lacks amd64) ]] || skip_suite "$NAME" "$(host_lacks amd64)"

start_phases

# The cross build, and its tests through the emulator (the toolchain file
# sets it, so ctest and the test discovery run the target's programs).
if [[ $ARCH == arm64 ]]; then
  bash scripts/install-cross.sh arm64
  configure=(--preset arm64)
else
  bash scripts/install-cross.sh static
  configure=(--preset cross-static -DCALC_CROSS_TRIPLET="$TRIPLET" -DCALC_CROSS_QEMU="$QEMU")
fi
phase "packages"
if [[ ! -f "$CROSS/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" "${configure[@]}" -B "$CROSS" >/dev/null
fi
cmake --build "$CROSS" -j"$(nproc)"
phase "build"

status=0
ctest --test-dir "$CROSS" --output-on-failure -j"$(nproc)" || status=1
phase "tests under $QEMU"

# Same bits: the fixed cases and generated operands through both calc-replay
# programs, with both separators; the outputs must be identical bytes.
source scripts/same-bits.sh
same_bits "$NAME" "$ARCH" "$HOST_BUILD" "$CROSS/same-bits" "$CROSS/tools/calc-replay" "$QEMU" || status=1
compared=$same_bits_compared
phase "same bits ($compared operand runs)"

print_phases "$NAME"
if ((status == 0)); then
  echo "$NAME: every test passed under $QEMU and calc-replay printed the same bytes as on x86-64"
fi
exit $status
