#include "engine/scene/Sprite.h"

#include "engine/picture/PictureCatalogue.h"
#include "engine/screen/GameContext.h"

namespace engine {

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
    GameContext* g = game();
    if (!g) {
        // Outside a game there is no catalogue to find it in: drawn, if ever, as a placeholder.
        placeholder_ = true;
        setContentSize(kPlaceholderSize);
        return;
    }
    picture::PictureCatalogue& pictures = g->pictures();
    const picture::PictureFile& file = pictures.file(picture);
    placeholder_ = !file.usable();
    // A refused file has been reported by the catalogue already.
    if (file.missing()) pictures.reportMissing(picture);
    setContentSize(pictures.contentSize(picture));
}

}  // namespace engine
