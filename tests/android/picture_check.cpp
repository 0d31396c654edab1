// The picture module as the Android app's native graph built it (android/app/jni with this
// machine's compiler): this program is linked with that graph's own archives, the engine's
// libtidynest_engine.a and the libpng and libtiff built from Debian's source packages, the code
// inside its libtidynest.so, so what it decodes is decoded as a device decodes it.
//
//   picture_check decode FOLDER...
//       Every picture (.png) and every particle file's embedded texture (.plist: textureImageData,
//       base64, gzip or zlib, TIFF or PNG) of the folders decodes.
//   picture_check table ARTWORK
//       Writes the table of valid pictures (tests/support/PictureTable.h) into ARTWORK, under the
//       main screen's names, and checks that each decodes to the pixels it was painted with.
//   picture_check hostile HOSTILE BENIGN
//       Writes MS_background.png into each: a 1 MiB PNG declaring 1024 x 768 whose image data
//       inflates to a GiB, and a small valid one, for the graph's game to be run over.
//   picture_check compare SHOT REFERENCE
//       The from-source build's screenshot against the Debian build's of the same frames.
//
// Exit status 0 when everything asked held; a line per fault otherwise.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/picture/PictureDecoder.h"
#include "engine/scene/ParticleConfig.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/PictureTable.h"

namespace fs = std::filesystem;
using engine::picture::PixelFormat;

namespace {

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

engine::picture::Decoded decodeFile(const std::vector<std::uint8_t>& b) {
    return engine::picture::decodeFile(b.data(), b.size(), {}, PixelFormat::Rgba8888);
}

int decodeAll(const std::vector<fs::path>& folders) {
    int faults = 0, pictures = 0, textures = 0, tiffs = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const fs::path file = entry.path();
            const std::string ext = file.extension().string(), name = file.filename().string();
            const std::vector<std::uint8_t> bytes = bytesOf(file);
            if (ext == ".png") {
                const engine::picture::Decoded d = decodeFile(bytes);
                if (!d.ok()) {
                    std::printf("FAULT: picture %s does not decode: %s\n", name.c_str(), d.refusal.c_str());
                    ++faults;
                }
                ++pictures;
            } else if (ext == ".plist") {
                const engine::ParticleConfig c =
                    engine::parseParticleConfig(std::string(bytes.begin(), bytes.end()), name);
                if (!c.textureBytes) continue;  // a named texture
                const engine::picture::Unwrapped image =
                    engine::picture::unwrapEmbedded(c.textureBytes->data(), c.textureBytes->size());
                const bool tiff = image.bytes.size() >= 2 && (image.bytes[0] == 'I' || image.bytes[0] == 'M');
                const engine::picture::Decoded d = engine::picture::decodeEmbedded(
                    c.textureBytes->data(), c.textureBytes->size(), {}, PixelFormat::Rgba8888);
                if (!d.ok()) {
                    std::printf("FAULT: the texture embedded in %s does not decode: %s\n", name.c_str(),
                                d.refusal.c_str());
                    ++faults;
                } else {
                    std::printf("%s: embedded %s texture %dx%d\n", name.c_str(), tiff ? "TIFF" : "non-TIFF",
                                d.image.width, d.image.height);
                }
                ++textures;
                tiffs += tiff;
            }
        }
        if (ec) {
            std::printf("FAULT: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
            ++faults;
        }
    }
    std::printf("decoded: %d pictures, %d embedded particle textures (%d TIFF); %d faults\n", pictures,
                textures, tiffs, faults);
    if (pictures == 0) {
        std::printf("FAULT: no pictures found to decode\n");
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

int writeTable(const fs::path& artwork) {
    fs::create_directories(artwork);
    int faults = 0;
    for (const pictable::Entry& e : pictable::table()) {
        const std::vector<std::uint8_t> png = pictable::encode(e);
        if (!testpng::write((artwork / e.name).string(), png)) {
            std::printf("FAULT: cannot write %s\n", e.name);
            ++faults;
            continue;
        }
        const engine::picture::Decoded d = decodeFile(png);
        int wrong = 0;
        if (d.ok()) {
            const testpng::Paint paint = pictable::painter(e);
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width; ++x) {
                    const std::uint8_t* p = d.image.row(y) + 4 * x;
                    wrong += !(testpng::Rgba{p[0], p[1], p[2], p[3]} == paint(x, y));
                }
        }
        if (!d.ok() || wrong > 0 || d.image.opaque == pictable::holdsAlpha(e.kind)) {
            std::printf("FAULT: %s (%s) decodes %s\n", e.name, testpng::nameOf(e.kind),
                        d.ok() ? (std::to_string(wrong) + " pixels wrong").c_str() : d.refusal.c_str());
            ++faults;
        } else {
            std::printf("%s (%s, %dx%d): every pixel as painted\n", e.name, testpng::nameOf(e.kind), e.width,
                        e.height);
        }
    }
    return faults == 0 ? 0 : 1;
}

int writeHostile(const fs::path& hostileFolder, const fs::path& benignFolder) {
    fs::create_directories(hostileFolder);
    fs::create_directories(benignFolder);
    hostile::writeBytes((hostileFolder / "MS_background.png").string(),
                        hostile::inflatingPng(1024, 768, 1ull << 30));
    hostile::writeBytes((benignFolder / "MS_background.png").string(), hostile::zeroPng(64, 64));
    std::printf("MS_background.png: %ju bytes declaring 1024 x 768, inflating to 1 GiB\n",
                static_cast<std::uintmax_t>(fs::file_size(hostileFolder / "MS_background.png")));
    return 0;
}

int compareShots(const std::string& shot, const std::string& reference) {
    const engine::picture::Decoded a = decodeFile(bytesOf(shot)), b = decodeFile(bytesOf(reference));
    if (!a.ok() || !b.ok()) {
        std::printf("FAULT: cannot read %s: %s\n", !a.ok() ? shot.c_str() : reference.c_str(),
                    (!a.ok() ? a.refusal : b.refusal).c_str());
        return 1;
    }
    if (a.image.width != b.image.width || a.image.height != b.image.height) {
        std::printf("FAULT: %dx%d against the reference's %dx%d\n", a.image.width, a.image.height,
                    b.image.width, b.image.height);
        return 1;
    }
    int faults = 0;
    std::uint64_t magenta = 0, dark = 0, differing = 0;
    double difference = 0;
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y < a.image.height; ++y)
        for (int x = 0; x < a.image.width; ++x) {
            const std::uint8_t* p = a.image.row(y) + 4 * x;
            const std::uint8_t* q = b.image.row(y) + 4 * x;
            // The renderer's stand-in for a picture it could not get: magenta and black.
            magenta += p[0] > 240 && p[1] < 16 && p[2] > 240;
            dark += p[0] < 8 && p[1] < 8 && p[2] < 8;
            const int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            difference += d;
            differing += d > 48;
            ++colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    const double pixels = static_cast<double>(a.image.width) * a.image.height;
    std::printf(
        "%s: %.0f pixels, %llu magenta, %.1f%% dark, %zu colours; against %s: mean difference %.2f, "
        "%.2f%% differ\n",
        shot.c_str(), pixels, static_cast<unsigned long long>(magenta), 100.0 * dark / pixels, colours.size(),
        reference.c_str(), difference / pixels, 100.0 * differing / pixels);
    if (magenta > 0) {
        std::printf("FAULT: the missing-picture placeholder is drawn\n");
        ++faults;
    }
    if (dark > pixels / 2 || colours.size() < 8) {
        std::printf("FAULT: the frame is mostly empty\n");
        ++faults;
    }
    // Same pictures, same decoder, same renderer: only rounding may differ.
    if (difference / pixels > 2.0 || differing > pixels / 100) {
        std::printf("FAULT: the frame is not the one the Debian build draws\n");
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "decode")
        return decodeAll(std::vector<fs::path>(args.begin() + 1, args.end()));
    if (args.size() == 2 && args[0] == "table") return writeTable(args[1]);
    if (args.size() == 3 && args[0] == "hostile") return writeHostile(args[1], args[2]);
    if (args.size() == 3 && args[0] == "compare") return compareShots(args[1], args[2]);
    std::fprintf(stderr,
                 "usage: picture_check decode FOLDER...\n"
                 "       picture_check table ARTWORK\n"
                 "       picture_check hostile HOSTILE BENIGN\n"
                 "       picture_check compare SHOT REFERENCE\n");
    return 64;
}
