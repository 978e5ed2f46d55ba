/*
 * Tests on this fixture build a tree of canvases and rects, send touches or step frames, then read
 * component state, listener counts or the probe's call log. Each touch helper injects into the
 * input object and then steps the world, which has the input driver and the UI as its systems.
 * Rects are given in canvas units and touches in pixels.
 */
#pragma once
// A world with input and the UI system, plus small builders for canvases and rects, and a probe
// component whose methods record how buttons and sliders called them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace sf::test {

class ClickProbe : public Component {
    SF_COMPONENT(ClickProbe)
public:
    std::vector<std::string> calls;
    // A UiCall names its target method by one of these strings, so renaming one means changing the
    // bindings in the tests too.
    static void describe(ClassBuilder<ClickProbe>& b) {
        b.method("ping", &ClickProbe::ping)
            .method("withInt", &ClickProbe::withInt)
            .method("withFloat", &ClickProbe::withFloat)
            .method("withText", &ClickProbe::withText)
            .method("withEntity", &ClickProbe::withEntity);
    }
    void ping() { calls.push_back("ping"); }
    void withInt(int v) { calls.push_back("int:" + std::to_string(v)); }
    // std::to_string writes six decimals, so 0.25 is logged as "float:0.250000".
    void withFloat(float v) { calls.push_back("float:" + std::to_string(v)); }
    void withText(std::string v) { calls.push_back("text:" + v); }
    void withEntity(Entity* e) { calls.push_back(std::string("entity:") + (e ? e->name : "none")); }
};

// Tests fill this by position, so the field order matters. With equal anchors size is the plain
// size; with stretched ones it is added to the span, so {-20, -20} gives a rect 20 units smaller
// each way.
struct RectDesc {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{0, 0}, size{100, 100};
};

struct UiWorld : ::testing::Test {
    // Members are built in this order, so the world and input exist before the driver and UI that
    // take them.
    World w;
    Input input;
    InputDriver driver{w, input};
    UiSystem ui{w};

    void SetUp() override {
        log::setQuiet(true);
        w.setService<Input>(&input);
        w.setSystems({&driver, &ui});
    }

    Entity* canvas(const std::string& name = "Canvas", int order = 0) {
        Entity* e = w.createEntity(name);
        e->addComponent<Canvas>()->sortingOrder = order;
        return e;
    }
    // A rect with an image (a raycast target) unless told otherwise.
    Entity* node(Entity* parent, const std::string& name, const RectDesc& r, bool image = true) {
        Entity* e = w.createEntity(name, parent);
        auto* rt = e->addComponent<RectTransform>();
        rt->anchorMin = r.anchorMin;
        rt->anchorMax = r.anchorMax;
        rt->pivot = r.pivot;
        rt->anchoredPosition = r.pos;
        rt->sizeDelta = r.size;
        if (image) e->addComponent<Image>();
        return e;
    }
    // Leaves node's image on, so tests can fetch an Image from the button's entity.
    Button* button(Entity* parent, const std::string& name, const RectDesc& r) {
        return node(parent, name, r)->addComponent<Button>();
    }

    void frame() { w.frame(1.0 / 60); }
    // Screen positions: logical pixels, y up. Each call is one frame.
    void press(Vec2 p, int id = 0) {
        input.injectTouch(id, TouchPhase::Began, p);
        frame();
    }
    void moveTo(Vec2 p, int id = 0) {
        input.injectTouch(id, TouchPhase::Moved, p);
        frame();
    }
    void release(Vec2 p, int id = 0) {
        input.injectTouch(id, TouchPhase::Ended, p);
        frame();
    }
    // Takes two frames, so the down and the up never fall in the same one.
    void tap(Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }
};

}  // namespace sf::test
