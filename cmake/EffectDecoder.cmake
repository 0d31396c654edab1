# tidynest_effect_decoder: effects decoded by SDL_mixer's own vendored MP3 decoder (dr_mp3),
# compiled from its source package, on every host: the desktop's SDL_mixer from Debian may decode
# MP3 with another library, the Android graph's is built with dr_mp3. The
# source folder is TIDYNEST_SDL2_MIXER_SOURCE (the Android graph passes its own); without it,
# scripts/android-sources fetches Debian's source packages once into their cache and names it.
if(NOT TIDYNEST_SDL2_MIXER_SOURCE)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/android-sources
                  OUTPUT_VARIABLE _tidynest_sources RESULT_VARIABLE _tidynest_fetched
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _tidynest_fetched EQUAL 0)
    message(FATAL_ERROR "scripts/android-sources could not fetch SDL_mixer's source package, whose decoders "
                        "the game's effects are decoded with; or name an unpacked SDL_mixer 2.6.2 source "
                        "folder with -DTIDYNEST_SDL2_MIXER_SOURCE=DIR")
  endif()
  set(TIDYNEST_SDL2_MIXER_SOURCE ${_tidynest_sources}/SDL2_mixer CACHE PATH
      "SDL_mixer 2.6.2's source folder, whose vendored decoders decode the effects" FORCE)
endif()
set(_tidynest_codecs ${TIDYNEST_SDL2_MIXER_SOURCE}/src/codecs)
if(NOT EXISTS ${_tidynest_codecs}/dr_libs/dr_mp3.h)
  message(FATAL_ERROR "${TIDYNEST_SDL2_MIXER_SOURCE} has no src/codecs/dr_libs/dr_mp3.h")
endif()

if(NOT TARGET PkgConfig::SDL2)
  # The fuzz build, which has no library: SDL itself, for its WAV loader and audio streams.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
add_library(tidynest_effect_decoder STATIC ${PROJECT_SOURCE_DIR}/engine/audio/decode/EffectDecoder.cpp
                                           ${PROJECT_SOURCE_DIR}/engine/audio/decode/MixerCodecs.c)
target_include_directories(tidynest_effect_decoder PUBLIC ${PROJECT_SOURCE_DIR})
# Their own headers stay private: they are C, and not ours to keep warning-free.
target_include_directories(tidynest_effect_decoder SYSTEM PRIVATE ${_tidynest_codecs})
target_link_libraries(tidynest_effect_decoder PUBLIC PkgConfig::SDL2)
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/audio/decode/MixerCodecs.c PROPERTIES COMPILE_OPTIONS -w)
