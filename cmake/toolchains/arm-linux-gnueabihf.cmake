# 32-bit ARM (ARMv7, hard float), the instruction set of Android's armeabi-v7a.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TIDYNEST_CROSS_TRIPLE arm-linux-gnueabihf)
set(TIDYNEST_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
