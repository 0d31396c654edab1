#include "engine/render/sdl/ScreenChanges.h"

#include "engine/render/sdl/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureHints.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"

namespace engine::sdl {
namespace {

void walk(const Node* n, PictureWalk which, std::vector<PictureName>& out) {
    if (const auto* s = dynamic_cast<const Sprite*>(n)) {
        if (!s->isPlaceholder()) out.push_back(s->pictureName());
    } else if (const auto* p = dynamic_cast<const ParticleSystem*>(n)) {
        out.push_back(p->config().texture);
        if (which == PictureWalk::All) out.push_back(p->config().embeddedTexture);
    }
    for (const auto& child : n->children())
        if (which == PictureWalk::All || child->isVisible()) walk(child.get(), which, out);
}

}  // namespace

void picturesOf(const Node* root, PictureWalk which, std::vector<PictureName>& out) {
    out.clear();
    if (root) walk(root, which, out);
}

void ScreenChanges::beforeFrame(const ScreenController& controller, TextureCache& textures) {
    const auto* fade = dynamic_cast<const TransitionFade*>(controller.runningScene());
    if (fade != fade_) {
        if (fade_ && !fade) {
            // The fade is over and its old scene gone: what the new one does not name goes too.
            picturesOf(controller.runningScene(), PictureWalk::All, names_);
            textures.releaseAllBut(names_);
        }
        if (fade) {
            picturesOf(fade->inScene(), PictureWalk::Shown, names_);
            textures.decodeAhead(names_);
        }
        fade_ = fade;
    }
    hintsSeen_ = hints::expectedSince(hintsSeen_, names_);
    if (!names_.empty()) textures.decodeAhead(names_);
    textures.uploadDecoded();
}

}  // namespace engine::sdl
