// placeholder_icon <resdir>: draws the app's launcher icon into an Android resource folder: in
// each density's mipmap folder the legacy icon (ic_launcher.png, 48 dp) and the two layers of the
// adaptive icon (ic_launcher_background.png and ic_launcher_foreground.png, 108 dp), which
// res/mipmap-anydpi-v26/ic_launcher.xml of the app puts together. A real icon replaces the folder
// (the Gradle build's tidynest.artwork). Each file is written beside its place and renamed.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "placeholder/Icon.h"
#include "placeholder/PngOut.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitCannotWrite = 73;

struct Density {
    const char* folder;
    double scale;  // pixels per dp
};
constexpr Density kDensities[] = {
    {"mipmap-mdpi", 1.0},   {"mipmap-hdpi", 1.5},    {"mipmap-xhdpi", 2.0},
    {"mipmap-xxhdpi", 3.0}, {"mipmap-xxxhdpi", 4.0},
};

struct Bitmap {
    const char* name;
    double dp;
    void (*draw)(cairo_t*, double size);
};
constexpr Bitmap kBitmaps[] = {
    {"ic_launcher.png", art::kLegacyIconDp, art::drawLegacyIcon},
    {"ic_launcher_background.png", art::kAdaptiveIconDp, art::drawIconBackgroundLayer},
    {"ic_launcher_foreground.png", art::kAdaptiveIconDp, art::drawIconForegroundLayer},
};

bool write(const fs::path& target, int side, void (*draw)(cairo_t*, double)) {
    std::string error;
    if (art::writePng(
            target, side, side, [&](cairo_t* cr) { draw(cr, side); }, error))
        return true;
    std::fprintf(stderr, "placeholder_icon: cannot write %s: %s\n", target.c_str(), error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: placeholder_icon <resdir>\n");
        return kExitUsage;
    }
    const fs::path res = argv[1];
    int written = 0;
    for (const Density& d : kDensities) {
        std::error_code ec;
        fs::create_directories(res / d.folder, ec);
        if (ec) {
            std::fprintf(stderr, "placeholder_icon: cannot create %s: %s\n", (res / d.folder).c_str(),
                         ec.message().c_str());
            return kExitCannotWrite;
        }
        for (const Bitmap& b : kBitmaps) {
            if (!write(res / d.folder / b.name, static_cast<int>(std::lround(b.dp * d.scale)), b.draw))
                return kExitCannotWrite;
            ++written;
        }
    }
    std::printf("placeholder_icon: drew %d icon bitmaps into %s\n", written, res.c_str());
    return 0;
}
