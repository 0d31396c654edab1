#pragma once
// Which threads destroy textures. This test program defines SDL_DestroyTexture itself, so every
// call from the game's code (linked into the program) passes through it, is noted with its
// thread, and goes on to SDL's own.
#include <thread>
#include <vector>

namespace library_test {

std::vector<std::thread::id> textureDestroyingThreads();
void forgetTextureDestroyingThreads();

}  // namespace library_test
