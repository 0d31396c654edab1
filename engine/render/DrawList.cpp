/*
 * Walks the scene depth first, carrying the world transform down, and appends items in painting
 * order, so a renderer needs no sorting. Children with negative z come before their parent's own
 * item, the others after it. A sprite or filled layer gives one item, a particle system one for
 * each particle that would show, and other nodes none, though their children are still visited.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"

namespace engine {
namespace {

constexpr int kGlOne = 1;
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// What a node draws, told once by its type and kept on the node (Node::drawKindTag).
enum DrawKind : std::uint8_t { kUnknown = 0, kNothing, kPicture, kFill, kParticles };

// The casts run only until the tag is set. Nodes that draw nothing are tagged too, so kUnknown
// must stay distinct from kNothing.
DrawKind kindOf(const Node* n) {
    if (const auto k = static_cast<DrawKind>(n->drawKindTag()); k != kUnknown) return k;
    DrawKind k = kNothing;
    if (dynamic_cast<const Sprite*>(n))
        k = kPicture;
    else if (dynamic_cast<const ColorLayer*>(n))
        k = kFill;
    else if (dynamic_cast<const ParticleSystem*>(n))
        k = kParticles;
    n->setDrawKindTag(k);
    return k;
}

// Clamped first because converting a float outside the byte's range is undefined; the fraction is
// dropped, so 0.5 of 255 gives 127.
std::uint8_t tinted(float unit, std::uint8_t tint) {
    return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * tint);
}

void addParticles(const ParticleSystem* ps, const AffineTransform& world, float alpha,
                  std::vector<DrawItem>& out) {
    const auto& cfg = ps->config();
    const Color3B tint = ps->color();
    const bool additive = cfg.blendFuncDestination == kGlOne;
    for (const auto& p : ps->emitter().particles()) {
        const float a = std::clamp(p.color.a, 0.0f, 1.0f) * alpha;
        // Written as negations so that NaN is skipped along with zero and negative values.
        if (!(a > 0) || !(p.size > 0)) continue;
        DrawItem& item = out.emplace_back();
        item.kind = DrawItem::Kind::Particle;
        item.node = ps;
        item.picture = cfg.texture;
        item.embedded = cfg.embeddedTexture;
        item.size = {p.size, p.size};
        // world * translate(position) * rotate(rotation) * translate(-size / 2), in one step.
        const float r = p.rotation * kRadiansPerDegree;
        const float c = std::cos(r), s = std::sin(r);
        const float h = p.size / 2;
        // The last two terms keep the particle's centre on its position: with size 10 and rotation
        // 90, c is about 0, s is 1 and h is 5, so corner (0, 0) goes to (x - 5, y + 5) and the
        // middle (5, 5) to (x, y).
        const AffineTransform local{c, -s, s, c, p.position.x - h * c - h * s, p.position.y + h * s - h * c};
        item.transform = world * local;
        item.color = {tinted(p.color.r, tint.r), tinted(p.color.g, tint.g), tinted(p.color.b, tint.b)};
        item.alpha = a;
        item.additive = additive;
    }
}

void addSelf(const Node* n, const AffineTransform& world, std::vector<DrawItem>& out) {
    // Drops this node's item alone: walk() still visits its children, and no parent's opacity is
    // multiplied in here.
    if (n->opacity() <= 0) return;
    const float alpha = static_cast<float>(n->opacity()) / 255.0f;
    switch (kindOf(n)) {
        case kPicture: {
            const auto* s = static_cast<const Sprite*>(n);
            DrawItem& item = out.emplace_back();
            item.kind = DrawItem::Kind::Picture;
            item.node = n;
            item.picture = s->pictureName();
            item.size = s->contentSize();
            item.transform = world;
            item.color = s->color();
            item.alpha = alpha;
            item.flipX = s->isFlippedX();
            item.placeholder = s->isPlaceholder();
            return;
        }
        case kFill: {
            DrawItem& item = out.emplace_back();
            item.kind = DrawItem::Kind::Fill;
            item.node = n;
            item.size = n->contentSize();
            item.transform = world;
            item.color = n->color();
            item.alpha = alpha;
            return;
        }
        case kParticles:
            addParticles(static_cast<const ParticleSystem*>(n), world, alpha, out);
            return;
        default:
            return;
    }
}

// Scenes larger than the caches: a node's children are asked for well ahead of their turn, far
// enough to cover memory's latency while other cores share the memory bus.
constexpr std::size_t kLookAhead = 32;
// Sprite's size is used for every kind of node; running past a smaller one does no harm, since a
// prefetch never faults.
void prefetchNode(const Node* n) {
    const char* p = reinterpret_cast<const char*>(n);
    for (std::size_t at = 0; at < sizeof(Sprite); at += 64) __builtin_prefetch(p + at);
}

void walk(const Node* n, const AffineTransform& parentWorld, std::vector<DrawItem>& out) {
    if (!n->isVisible()) return;
    const AffineTransform world = parentWorld * n->nodeToParentTransform();
    const auto& kids = n->children();
    const std::size_t count = kids.size();
    std::size_t i = 0;
    // Relies on the children being sorted by z: it stops at the first that is not negative, and a
    // negative one after that would be drawn over the parent.
    for (; i < count && kids[i]->localZOrder() < 0; ++i) walk(kids[i].get(), world, out);
    addSelf(n, world, out);
    for (; i < count; ++i) {
        if (i + kLookAhead < count) prefetchNode(kids[i + kLookAhead].get());
        walk(kids[i].get(), world, out);
    }
}

}  // namespace

void buildDrawList(const ScreenController& controller, std::vector<DrawItem>& out, const Node* root) {
    out.clear();
    // The walk starts from identity, so a given root's own transform counts but its ancestors' do
    // not. With no running scene either, the list stays empty.
    if (!root) root = controller.runningScene();
    if (root) walk(root, AffineTransform::identity(), out);
}

std::vector<DrawItem> buildDrawList(const ScreenController& controller, const Node* root) {
    std::vector<DrawItem> out;
    buildDrawList(controller, out, root);
    return out;
}

}  // namespace engine
