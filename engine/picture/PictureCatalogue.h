#pragma once
// Every picture by name, from its file to its verdict: the one place that finds a picture's file
// (through the current asset source), reads its header (once), judges it against the limits
// (PictureLimits.h) and keeps its one failure record, so each picture that cannot be drawn is one
// log line however many sprites, renderers and decoders meet it. Sprites take their size from it
// (a headless run decodes nothing); the decoders take the file's location from it, and give back
// what they found wrong while decoding, which it keeps as well: a picture found broken is not
// decoded again. Embedded images (a particle file's texture, under the key its config names) have
// no file; their failures are kept here the same way.
//
// What it knows is kept by picture name for as long as the asset source and its search folders
// stay as they are (assets::generation()); a name that no folder holds is looked up again on
// every ask, so a picture that turns up later is found. Each game has its own (its GameContext
// owns it), so a new game reads the files afresh and tells each fault again. Main thread only,
// like the asset source.
//
// The lines: "missing picture \"N\": drawing a placeholder"; "picture \"N\" (LOCATION) refused:
// REASON; drawing a placeholder"; for an embedded image "picture \"KEY\" refused: REASON; the
// particles draw without it".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/picture/PictureLimits.h"
#include "engine/scene/PictureName.h"

namespace engine::picture {

struct PictureFile {
    std::string location;                 // where the asset source finds it; "" when nowhere
    std::uint32_t width = 0, height = 0;  // what its header declares
    std::string refusal;                  // why it is not drawn; "" while nothing is known against it
    bool missing() const { return location.empty(); }
    bool usable() const { return !missing() && refusal.empty(); }
};

class PictureCatalogue {
public:
    // The picture file `name` names: found, its header read and judged under the default limits
    // on the first ask. A refusal found so is reported then; a missing name is not (a lookup may
    // be only a question): whoever draws or shows it reports it with reportMissing().
    const PictureFile& file(PictureName name);

    // What a sprite showing `name` measures: its header's size when that passes, else the
    // placeholder's (kPlaceholderSize).
    Size contentSize(PictureName name);

    // Where to read `name` to decode it under `limits` (a renderer's largest texture may be
    // smaller than the one assumed), or "" when it is missing or refused, its line then told.
    std::string admit(PictureName name, const Limits& limits);

    // Something found wrong with `name` while decoding it (or making its texture): kept, so no
    // decoder tries it again, and told in one line the first time.
    enum class Kind { File, Embedded };
    void refuse(PictureName name, const std::string& reason, Kind kind = Kind::File);
    bool refused(PictureName name);

    // A missing picture about to be drawn or shown: its one line.
    void reportMissing(PictureName name);

    // Forgets everything known, so replaced files are read again and every fault told again.
    void forget();

private:
    struct Entry {
        std::uint64_t generation = 0;  // of the asset source when it was made; 0 never
        PictureFile file;
        bool found = false;     // `file` holds a lookup of a file that was there
        bool reported = false;  // its one line is out
        Kind kind = Kind::File;
    };
    Entry& entry(PictureName name);
    void lookUp(PictureName name);
    void report(PictureName name, Entry& e);

    std::vector<Entry> entries_;  // by picture name id
};

}  // namespace engine::picture
