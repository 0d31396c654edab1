# Cross build for 32-bit ARM (Android's armeabi-v7a) with Debian's cross compiler and its
# multiarch libraries (dpkg --add-architecture; scripts/install-deps --arm installs both). Tests
# run under qemu-user with the multiarch glibc (-L /): with the cross toolchain's own glibc every
# program that starts a thread hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /)

# Libraries and headers of the target's architecture only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
