// Writes the sounds of the lying-sounds check into FOLDER, under the names of two effects the
// bathroom plays: "put in dust bin.mp3", an MP3 whose Xing frame claims 2 frames before 15 MiB of
// frames, and "TapButton63.mp3", an Ogg Vorbis stream whose last page claims one second before a
// minute of sound (a file is told by its content, not by its name). Prints their sizes in bytes.
//
//   lying_sounds FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/LyingSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lying_sounds FOLDER\n");
        return 64;
    }
    const std::string folder = argv[1];
    std::size_t total = 0;
    auto write = [&](const std::string& name, const lying_sounds::Bytes& bytes) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        total += bytes.size();
        return static_cast<bool>(out);
    };
    const lying_sounds::Bytes ogg = lying_sounds::oggClaimingOneSecond();
    if (ogg.empty() || !write("put in dust bin.mp3", lying_sounds::mp3ClaimingTwoFrames(15u << 20)) ||
        !write("TapButton63.mp3", ogg)) {
        std::fprintf(stderr, "lying_sounds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%zu\n", total);
    return 0;
}
