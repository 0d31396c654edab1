# 64-bit ARM, as Android's arm64-v8a.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TIDYNEST_CROSS_TRIPLE aarch64-linux-gnu)
set(TIDYNEST_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
