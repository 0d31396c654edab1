# What the ARM toolchain files share: Debian's cross compiler for TIDYNEST_CROSS_TRIPLE, its
# multiarch libraries (dpkg --add-architecture; scripts/install-deps --arm installs them), and
# the tests run under TIDYNEST_CROSS_QEMU with the multiarch glibc (-L /): with the cross
# toolchain's own glibc every program that starts a thread hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TIDYNEST_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TIDYNEST_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TIDYNEST_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${TIDYNEST_CROSS_QEMU} -L /)

# Libraries and headers of the target's architecture only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TIDYNEST_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
