# Shared by the cross toolchain files: Debian's cross compiler for
# CALC_CROSS_TRIPLET, the libraries of that architecture installed side by
# side with the host's (multiarch, under /usr/lib/<triplet>), and the user
# mode emulator CALC_CROSS_QEMU to run what is built.
set(CMAKE_C_COMPILER ${CALC_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALC_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CALC_CROSS_TRIPLET})

# Libraries and packages are looked up in the target's multiarch folders
# only (the host's x86-64 ones would link but not run); programs (the
# host's Qt tools, desktop-file-validate) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/${CALC_CROSS_TRIPLET} /usr/${CALC_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads the target's .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CALC_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs (ctest, and gtest_discover_tests while building) run under
# the emulator. The dynamic loader and every library come from the
# target's multiarch packages (libc6:<arch> puts /lib/ld-linux-*.so.1 in
# place), so no -L prefix: the cross compiler's own copy of the C library
# under /usr/<triplet> is of another build, and mixing its loader with the
# multiarch libc hangs the first pthread_create.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_CROSS_QEMU})

# Qt 6 runs moc, uic and rcc from the host's installation.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Prefix of the host's Qt 6, whose tools the build runs")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
  # Debian keeps them in the host's multiarch folder, not under lib/cmake.
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake
      CACHE PATH "CMake packages of the host's Qt 6")
endif()
