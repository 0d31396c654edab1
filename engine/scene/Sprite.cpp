#include "engine/scene/Sprite.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/scene/PictureInfo.h"

namespace engine {
namespace {
// One line per missing picture name, however many sprites ask for it.
void reportMissing(const std::string& picture) {
    static std::set<std::string> reported;
    if (reported.insert(picture).second)
        logError("missing picture \"%s\": drawing a placeholder", picture.c_str());
}
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto s = std::make_shared<Sprite>();
    s->setPicture(picture);
    return s;
}

void Sprite::setPicture(const std::string& picture) { setPicture(PictureName(picture)); }

void Sprite::setPicture(PictureName picture) {
    picture_ = picture;
    setName(picture.str());
    const PictureLookup found = lookUpPicture(picture);
    if (found.size) {
        placeholder_ = false;
        setContentSize(*found.size);
    } else {
        placeholder_ = true;
        // A file that is there but unreadable has been reported by the size reader already.
        if (found.missing) reportMissing(picture.str());
        setContentSize(kPlaceholderSize);
    }
}

}  // namespace engine
