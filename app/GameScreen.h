#pragma once
// What every screen of the game shares: the listeners bound to the layer (made 2 s after the
// build by setTouchRegister), the touch point in the layer's own space, the wide layout's
// offset and squeeze, and the touch-ended position line.
#include <memory>

#include "app/ScreenScene.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

class GameScreen : public engine::Layer {
public:
    // Makes a screen of class T; null when its build fails.
    template <class T>
    static std::shared_ptr<T> make() {
        auto screen = std::make_shared<T>();
        if (!screen->init()) return nullptr;
        return screen;
    }
    // A new scene holding one screen of class T at z 0 (a scene without it if the build fails).
    template <class T>
    static std::shared_ptr<engine::Scene> sceneOf() {
        auto scene = ScreenScene::create();
        if (auto screen = make<T>()) scene->addChild(screen, 0);
        return scene;
    }

    // A one-touch listener (not swallowing) and a key listener, both bound to this layer.
    void setTouchRegister();

    virtual bool onTouchBegan(const engine::Touch& touch) = 0;
    virtual void onTouchMoved(const engine::Touch& touch) = 0;
    virtual void onTouchEnded(const engine::Touch& touch) = 0;
    void onTouchCancelled(const engine::Touch& touch) { onTouchEnded(touch); }
    virtual void onKeyReleased(int keyCode) = 0;

    engine::TouchListener* touchListener = nullptr;
    engine::KeyListener* keyListener = nullptr;
    engine::Vec2 touchPoint;  // the current touch, in this layer's own (unsqueezed) space
    float xOffset = 0;        // 0, or 130 in the wide layout
    int posIndex = 0;         // numbers the touch-ended position lines

protected:
    // The wide layout: edge items shift by xOffset and the layer squeezes along its longer axis.
    void applyWideLayout();
    // The layer is squeezed in the wide layout: hit tests work in its own space.
    void updateTouchPoint(const engine::Touch& touch);
    // Writes the position line in `format` with posIndex and the touch point, then counts on.
    void logTouchEnd(const char* format);
    // Starts setTouchRegister once, after the quiet time every screen keeps after its build.
    void registerListenersSoon();
};
