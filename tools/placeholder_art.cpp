// placeholder_art <manifest> <outdir>: draws every picture of the manifest into <outdir>/pictures.
// Only pictures whose manifest line changed, or whose file is missing, are drawn again; a newer
// generator redraws everything. <outdir>/pictures.drawn remembers what was drawn from which line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "placeholder/Manifest.h"
#include "placeholder/PngOut.h"
#include "placeholder/Registry.h"

namespace fs = std::filesystem;

namespace {

// The three exit codes have the values of EX_USAGE, EX_DATAERR and EX_CANTCREAT in sysexits.h, so
// a calling script can tell a bad manifest from a failed write.
constexpr int kExitUsage = 64;
constexpr int kExitBadManifest = 65;
constexpr int kExitCannotWrite = 73;

// name -> manifest line it was last drawn from.
std::map<std::string, std::string> readRecord(const fs::path& record) {
    std::map<std::string, std::string> drawn;
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line)) {
        // The key is the text before the first bar and the value is the whole line: "cup|64|64" is
        // stored under "cup". A line without a bar is skipped, and a missing record gives an empty
        // map.
        const std::size_t bar = line.find('|');
        if (bar != std::string::npos) drawn[line.substr(0, bar)] = line;
    }
    return drawn;
}

// True when this program was built after the record was written, so its drawings may have changed.
bool generatorIsNewer(const fs::path& record) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // A failed lookup counts as not newer, and so does a missing record. main catches that last
    // case by testing for an empty map.
    if (ec) return false;
    const auto selfTime = fs::last_write_time(self, ec);
    if (ec) return false;
    const auto recordTime = fs::last_write_time(record, ec);
    return !ec && selfTime > recordTime;
}

bool drawPicture(const art::Picture& p, art::DrawFn draw, const fs::path& target, std::string& error) {
    const art::Sheet sheet{static_cast<double>(p.width), static_cast<double>(p.height), p.colour, p.name,
                           p.shape};
    return art::writePng(
        target, p.width, p.height, [&](cairo_t* cr) { draw(cr, sheet); }, error);
}

bool writeRecord(const fs::path& record, const std::vector<art::Picture>& pictures) {
    const fs::path temporary = record.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const art::Picture& p : pictures) out << p.line << '\n';
        // Flushing here brings a write error to light while the old record is still intact; the
        // block then closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // The temporary file lies beside the record, so the rename stays within one file system and
    // replaces the old record in one step.
    fs::rename(temporary, record, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: placeholder_art <manifest> <outdir>\n");
        return kExitUsage;
    }
    const std::string manifest = argv[1];
    const fs::path outdir = argv[2];

    std::vector<art::Picture> pictures;
    art::ManifestError error;
    if (!art::readManifest(manifest, pictures, error)) {
        if (error.lineNumber > 0)
            std::fprintf(stderr, "%s:%d: %s\n", manifest.c_str(), error.lineNumber, error.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.message.c_str());
        return kExitBadManifest;
    }
    // Runs parallel to pictures: drawers[i] belongs to pictures[i]. Every drawer is found before
    // any folder is created, so a bad manifest leaves the output untouched.
    std::vector<art::DrawFn> drawers;
    for (const art::Picture& p : pictures) {
        std::string why;
        const art::DrawFn draw = art::findDrawer(p, why);
        if (!draw) {
            std::fprintf(stderr, "%s:%d: picture \"%s\": %s\n", manifest.c_str(), p.lineNumber,
                         p.name.c_str(), why.c_str());
            return kExitBadManifest;
        }
        drawers.push_back(draw);
    }

    const fs::path folder = outdir / "pictures";
    const fs::path record = outdir / "pictures.drawn";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "placeholder_art: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return kExitCannotWrite;
    }

    std::map<std::string, std::string> drawnBefore = readRecord(record);
    const bool redrawAll = drawnBefore.empty() || generatorIsNewer(record);
    int drawn = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const art::Picture& p = pictures[i];
        const fs::path target = folder / p.name;
        const auto before = drawnBefore.find(p.name);
        // The whole line is compared, so a change in any field causes a redraw. The lookup by name
        // relies on the line's first field being exactly p.name.
        const bool upToDate = !redrawAll && before != drawnBefore.end() && before->second == p.line &&
                              fs::is_regular_file(target, ec);
        // Erased even when the picture is up to date, since whatever remains after the loop is
        // deleted as dropped. This must follow the comparison above, because erasing invalidates
        // the iterator.
        if (before != drawnBefore.end()) drawnBefore.erase(before);
        if (upToDate) continue;
        std::string why;
        if (!drawPicture(p, drawers[i], target, why)) {
            std::fprintf(stderr, "placeholder_art: cannot write %s: %s\n", target.c_str(), why.c_str());
            // Leaving here keeps the old record, so pictures already redrawn for a changed line
            // still differ from it and are drawn again next time.
            return kExitCannotWrite;
        }
        ++drawn;
    }
    // Pictures dropped from the manifest go too, so nothing stale can be found by name.
    for (const auto& [name, line] : drawnBefore) fs::remove(folder / name, ec);

    // Written last and with skipped pictures too, so it lists only files that are in place. Its
    // fresh time also stops generatorIsNewer from forcing another full redraw.
    if (!writeRecord(record, pictures)) {
        std::fprintf(stderr, "placeholder_art: cannot write %s\n", record.c_str());
        return kExitCannotWrite;
    }
    std::printf("placeholder_art: drew %d of %zu pictures into %s\n", drawn, pictures.size(), folder.c_str());
    return 0;
}
