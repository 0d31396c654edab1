# Included right after project() by the libcxx preset: the build with clang and libc++, the C++
# library of the Android NDK. Debian's GoogleTest and pugixml are built against GCC's libstdc++ and
# cannot be linked here, so both are built from their sources instead; the C libraries (SDL2 and
# its helpers, cairo, zlib, lame) are linked as they are.
if(NOT TIDYNEST_PUGIXML_SOURCE OR NOT EXISTS "${TIDYNEST_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "The libc++ build compiles pugixml from its source: configure with "
                      "-DTIDYNEST_PUGIXML_SOURCE=$(scripts/android-sources)/pugixml")
endif()

# libgtest-dev ships GoogleTest's sources; they define GTest::gtest, GTest::gmock and the rest,
# which find_package(GTest) then takes as found.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The game links pugixml through PkgConfig::PUGIXML; made here, pkg-config leaves it as it is.
add_library(tidynest_pugixml STATIC ${TIDYNEST_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(tidynest_pugixml SYSTEM PUBLIC ${TIDYNEST_PUGIXML_SOURCE}/src)
set_target_properties(tidynest_pugixml PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE tidynest_pugixml)
