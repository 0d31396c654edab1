#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"

namespace engine {
namespace {

constexpr int kGlOne = 1;

void addSelf(const Node* n, const AffineTransform& world, std::vector<DrawItem>& out) {
    if (n->opacity() <= 0) return;
    const float alpha = static_cast<float>(n->opacity()) / 255.0f;
    if (const auto* s = dynamic_cast<const Sprite*>(n)) {
        DrawItem item;
        item.kind = DrawItem::Kind::Picture;
        item.node = n;
        item.picture = s->picture();
        item.size = s->contentSize();
        item.transform = world;
        item.color = s->color();
        item.alpha = alpha;
        item.flipX = s->isFlippedX();
        item.placeholder = s->isPlaceholder();
        out.push_back(std::move(item));
        return;
    }
    if (dynamic_cast<const ColorLayer*>(n)) {
        DrawItem item;
        item.kind = DrawItem::Kind::Fill;
        item.node = n;
        item.size = n->contentSize();
        item.transform = world;
        item.color = n->color();
        item.alpha = alpha;
        out.push_back(std::move(item));
        return;
    }
    if (const auto* ps = dynamic_cast<const ParticleSystem*>(n)) {
        const auto& cfg = ps->config();
        const Color3B tint = ps->color();
        for (const auto& p : ps->emitter().particles()) {
            DrawItem item;
            item.kind = DrawItem::Kind::Particle;
            item.node = n;
            item.picture = cfg.textureFileName;
            item.size = {p.size, p.size};
            item.transform = world * AffineTransform::translation(p.position.x, p.position.y) *
                             AffineTransform::rotationClockwise(p.rotation) *
                             AffineTransform::translation(-p.size / 2, -p.size / 2);
            item.color = {static_cast<std::uint8_t>(std::clamp(p.color.r, 0.0f, 1.0f) * tint.r),
                          static_cast<std::uint8_t>(std::clamp(p.color.g, 0.0f, 1.0f) * tint.g),
                          static_cast<std::uint8_t>(std::clamp(p.color.b, 0.0f, 1.0f) * tint.b)};
            item.alpha = std::clamp(p.color.a, 0.0f, 1.0f) * alpha;
            item.additive = cfg.blendFuncDestination == kGlOne;
            if (item.alpha > 0 && p.size > 0) out.push_back(std::move(item));
        }
    }
}

void walk(const Node* n, const AffineTransform& parentWorld, std::vector<DrawItem>& out) {
    if (!n->isVisible()) return;
    const AffineTransform world = parentWorld * n->nodeToParentTransform();
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(kids[i].get(), world, out);
    addSelf(n, world, out);
    for (; i < kids.size(); ++i) walk(kids[i].get(), world, out);
}

}  // namespace

std::vector<DrawItem> buildDrawList(const ScreenController& controller, const Node* root) {
    std::vector<DrawItem> out;
    if (!root) root = controller.runningScene();
    if (root) walk(root, AffineTransform::identity(), out);
    return out;
}

}  // namespace engine
