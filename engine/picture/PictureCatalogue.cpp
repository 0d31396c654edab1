/*
 * Answers questions about a picture from a table indexed by name id, filling an entry when it is
 * first needed. file() runs lookUp(), which stores the location, size and any refusal;
 * contentSize() and admit() build on file(), and refuse() adds later failures to the same entry.
 * Entries are reached through entry(), which drops what an earlier asset generation left. A
 * reference into the table holds only until the table grows or is cleared.
 */
#include "engine/picture/PictureCatalogue.h"

#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"
#include "engine/picture/PngFormat.h"

namespace engine::picture {

PictureCatalogue::Entry& PictureCatalogue::entry(PictureName name) {
    if (name.id() >= entries_.size()) entries_.resize(PictureName::count());
    Entry& e = entries_[name.id()];
    const std::uint64_t now = assets::generation();
    // The whole entry is reset, its reported flag included, so a fault met again under the new
    // generation is logged once more.
    if (e.generation != now) {
        e = Entry{};
        e.generation = now;
    }
    return e;
}

void PictureCatalogue::lookUp(PictureName name) {
    PictureFile found;
    found.location = assets::source().locate(name.str());
    if (found.location.empty()) {
        // found stays false, which makes file() look the name up again on the next ask.
        entry(name).file = found;
        return;
    }
    AssetSource& source = assets::source();
    std::vector<unsigned char> head;
    if (source.sizeOf(found.location) > static_cast<std::int64_t>(kMaxFileBytes)) {
        found.refusal = "its file is larger than " + std::to_string(kMaxFileBytes / kMiB) + " MiB";
    } else if (!source.read(found.location, head, kPngHeaderBytes)) {
        found.refusal = "it cannot be opened";
    } else {
        const PngHeader header = readPngHeader(head.data(), head.size());
        found.width = header.width;
        found.height = header.height;
        // The header's problem goes first: a header rejected early leaves both sides 0, and the
        // size test would then report 0 x 0 instead of the cause.
        found.refusal = header.problem.empty() ? sizeVerdict(header.width, header.height) : header.problem;
    }
    // Looked up afresh: the lookup may have interned names and grown the table.
    Entry& e = entry(name);
    e.file = std::move(found);
    e.found = true;
    if (!e.file.refusal.empty()) report(name, e);
}

const PictureFile& PictureCatalogue::file(PictureName name) {
    static const PictureFile kNone;
    if (name.empty()) return kNone;
    if (!entry(name).found) lookUp(name);
    return entry(name).file;
}

Size PictureCatalogue::contentSize(PictureName name) {
    const PictureFile& f = file(name);
    if (!f.usable()) return kPlaceholderSize;
    return {static_cast<float>(f.width), static_cast<float>(f.height)};
}

std::string PictureCatalogue::admit(PictureName name, const Limits& limits) {
    const PictureFile& f = file(name);
    if (f.missing()) {
        reportMissing(name);
        return {};
    }
    if (!f.refusal.empty()) return {};
    // file() judged by the default limits only. A 10000 x 300 picture passes there (side limit
    // 16384, about 11.4 MiB decoded) but is refused here when the renderer's maxWidth is 8192.
    if (std::string tooLarge = sizeVerdict(f.width, f.height, limits); !tooLarge.empty()) {
        refuse(name, tooLarge);
        return {};
    }
    return f.location;
}

void PictureCatalogue::refuse(PictureName name, const std::string& reason, Kind kind) {
    if (name.empty()) return;
    Entry& e = entry(name);
    if (kind == Kind::File && !e.found) {
        lookUp(name);
    }
    // Fetched again because lookUp() may have grown the table and left e dangling.
    Entry& kept = entry(name);
    kept.kind = kind;
    kept.found = true;
    // An earlier reason, such as one lookUp() has just found, is kept over the new one.
    if (kept.file.refusal.empty()) kept.file.refusal = reason;
    report(name, kept);
}

bool PictureCatalogue::refused(PictureName name) {
    if (name.empty()) return false;
    // Consults only what is recorded and starts no lookup, so a picture nobody has asked for yet
    // gives false.
    return !entry(name).file.refusal.empty();
}

void PictureCatalogue::reportMissing(PictureName name) {
    if (name.empty()) return;
    Entry& e = entry(name);
    if (e.reported) return;
    e.reported = true;
    logError("missing picture \"%s\": drawing a placeholder", name.c_str());
}

void PictureCatalogue::report(PictureName name, Entry& e) {
    if (e.reported) return;
    e.reported = true;
    if (e.kind == Kind::Embedded) {
        logError("picture \"%s\" refused: %s; the particles draw without it", name.c_str(),
                 e.file.refusal.c_str());
    } else {
        logError("picture \"%s\" (%s) refused: %s; drawing a placeholder", name.c_str(),
                 e.file.location.c_str(), e.file.refusal.c_str());
    }
}

void PictureCatalogue::forget() { entries_.clear(); }

}  // namespace engine::picture
