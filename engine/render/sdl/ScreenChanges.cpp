#include "engine/render/sdl/ScreenChanges.h"

#include <algorithm>

#include "engine/render/sdl/PictureStreamer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PictureHints.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/GameContext.h"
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
        if (which == PictureWalk::All || (child->isVisible() && child->scaleX() != 0 && child->scaleY() != 0))
            walk(child.get(), which, out);
}

}  // namespace

void picturesOf(const Node* root, PictureWalk which, std::vector<PictureName>& out) {
    out.clear();
    if (root) walk(root, which, out);
}

void ScreenChanges::beforeFrame(const ScreenController& controller, PictureStreamer& pictures) {
    const auto* fade = dynamic_cast<const TransitionFade*>(controller.runningScene());
    if (fade != fade_) {
        if (fade_ && !fade) {
            // The fade is over and its old scene gone: what the new one does not name goes too,
            // but what was said to be coming meanwhile (its animations' frames) stays.
            releaseAllBut(controller.runningScene(), pictures);
            hinted_.clear();
        }
        if (fade) {
            // Before the new pictures come: what the old scene no longer shows (it only darkens
            // now) and the new one does not name goes.
            std::vector<PictureName>& keep = names_;
            picturesOf(fade->outScene(), PictureWalk::Shown, keep);
            picturesOf(fade->inScene(), PictureWalk::All, scratch_);
            keep.insert(keep.end(), scratch_.begin(), scratch_.end());
            keep.insert(keep.end(), hinted_.begin(), hinted_.end());
            pictures.releaseAllBut(keep);
            picturesOf(fade->inScene(), PictureWalk::Shown, names_);
            pictures.tell(names_);
        }
        fade_ = fade;
        pastMiddle_ = false;
    }
    if (fade && !pastMiddle_ && fade->outScene() && !fade->outScene()->isVisible()) {
        // The old scene is drawn no more: what the new one does not name goes now, not at the
        // end, so the new scene's later pictures never share memory with the old one's.
        pastMiddle_ = true;
        releaseAllBut(fade->inScene(), pictures);
    }
    hintsSeen_ = controller.game().hints().toldSince(hintsSeen_, names_, left_);
    if (!left_.empty()) releaseLeft(controller, pictures);
    if (!names_.empty()) {
        pictures.tellComingFrames(names_);
        // The incoming scene is built while the change is pending, before its fade is seen.
        if (fade_ || controller.hasPendingScene())
            hinted_.insert(hinted_.end(), names_.begin(), names_.end());
    }
}

void ScreenChanges::releaseAllBut(const Node* scene, PictureStreamer& pictures) {
    picturesOf(scene, PictureWalk::All, names_);
    names_.insert(names_.end(), hinted_.begin(), hinted_.end());
    pictures.releaseAllBut(names_);
    names_.clear();
}

void ScreenChanges::releaseLeft(const ScreenController& controller, PictureStreamer& pictures) {
    // Still named by a node (of either scene during a fade), or coming again: kept.
    const Node* running = controller.runningScene();
    if (const auto* fade = dynamic_cast<const TransitionFade*>(running)) {
        picturesOf(fade->outScene(), PictureWalk::All, scratch_);
        picturesOf(fade->inScene(), PictureWalk::All, keep_);
        keep_.insert(keep_.end(), scratch_.begin(), scratch_.end());
    } else {
        picturesOf(running, PictureWalk::All, keep_);
    }
    keep_.insert(keep_.end(), names_.begin(), names_.end());
    for (PictureName name : left_) {
        if (std::find(keep_.begin(), keep_.end(), name) != keep_.end()) continue;
        pictures.releaseLeftBehind(name);
        std::erase(hinted_, name);
    }
}

}  // namespace engine::sdl
