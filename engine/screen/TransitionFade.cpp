/*
 * Changes scenes under a black overlay. begin() takes both scenes as children and starts one
 * action sequence, whose callbacks swap the visible scene at full black and set finished_ at the
 * end. complete() takes the scenes out again and may also come early, when another change cuts the
 * fade short.
 */
#include "engine/screen/TransitionFade.h"

#include "engine/action/Actions.h"

namespace engine {

ColorLayer::ColorLayer(Size designArea) {
    setContentSize(designArea);
    setColor(Color3B::black());
    setOpacity(0);
}

std::shared_ptr<TransitionFade> TransitionFade::create(double duration, std::shared_ptr<Scene> scene) {
    return std::make_shared<TransitionFade>(duration, std::move(scene));
}

// A negative or NaN duration fails the comparison and becomes 0.
TransitionFade::TransitionFade(double duration, std::shared_ptr<Scene> scene)
    : duration_(duration > 0 ? duration : 0), in_(std::move(scene)) {}

int TransitionFade::overlayOpacity() const { return overlay_ ? overlay_->opacity() : 0; }

void TransitionFade::begin(std::shared_ptr<Scene> out) {
    out_ = std::move(out);
    if (out_) addChild(out_, 0);
    if (in_) {
        in_->setVisible(false);
        addChild(in_, 1);
    }
    auto overlay = std::make_shared<ColorLayer>(designSizeOf(*this));
    overlay_ = overlay.get();
    addChild(overlay, 100);
    // With a duration of 1, the overlay darkens for 0.5 and clears for 0.5.
    const double half = duration_ / 2;
    overlay_->runAction(actions::sequence(actions::fadeTo(half, 255), actions::callFunc([this] {
                                              if (out_) out_->setVisible(false);
                                              if (in_) in_->setVisible(true);
                                          }),
                                          actions::fadeTo(half, 0),
                                          actions::callFunc([this] { finished_ = true; })));
}

std::shared_ptr<Scene> TransitionFade::complete() {
    finished_ = true;
    if (out_) {
        removeChild(out_.get());
        out_.reset();
    }
    std::shared_ptr<Scene> in = in_;
    if (in) {
        detachChildKeepRunning(in.get());
        // Needed when completion comes before the midpoint callback has shown the scene.
        in->setVisible(true);
        in_.reset();
    }
    return in;
}

}  // namespace engine
