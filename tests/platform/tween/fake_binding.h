#pragma once
// Objects for tween tests: plain transforms in a table, addressed by slot + generation like the
// real object model. Each object's local frame is its world frame moved by `origin`, so a tween
// that writes the wrong space shows.
#include <string>
#include <vector>

#include "platform/tween/binding.h"

namespace sf::test {

struct FakeObject {
    uint32_t gen = 1;
    bool alive = true;
    Vec3 origin;  // world position of the parent frame
    Vec3 position;  // world
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec2 anchored;
    std::string text;
    int positionWrites = 0;
};

class FakeBinding final : public TweenBinding {
public:
    FakeBinding() { objects.emplace_back(); objects[0].alive = false; }  // slot 0 is "none"

    TweenTarget add(Vec3 position = {}) {
        objects.emplace_back();
        objects.back().position = position;
        return {static_cast<uint32_t>(objects.size() - 1), 1};
    }
    FakeObject& operator[](TweenTarget t) { return objects[t.slot]; }
    void destroy(TweenTarget t) { objects[t.slot].alive = false; }

    bool alive(TweenTarget t) const override {
        return t.slot < objects.size() && objects[t.slot].alive && objects[t.slot].gen == t.gen;
    }
    Vec3 position(TweenTarget t, Space s) const override {
        const FakeObject& o = objects[t.slot];
        return s == Space::World ? o.position : o.position - o.origin;
    }
    void setPosition(TweenTarget t, Space s, Vec3 v) override {
        FakeObject& o = objects[t.slot];
        o.position = s == Space::World ? v : v + o.origin;
        ++o.positionWrites;
    }
    Quat rotation(TweenTarget t, Space) const override { return objects[t.slot].rotation; }
    void setRotation(TweenTarget t, Space, Quat q) override { objects[t.slot].rotation = q; }
    Vec3 scale(TweenTarget t) const override { return objects[t.slot].scale; }
    void setScale(TweenTarget t, Vec3 v) override { objects[t.slot].scale = v; }
    Vec2 anchoredPosition(TweenTarget t) const override { return objects[t.slot].anchored; }
    void setAnchoredPosition(TweenTarget t, Vec2 v) override { objects[t.slot].anchored = v; }
    void setText(TweenTarget t, std::string_view s) override { objects[t.slot].text = s; }

    std::vector<FakeObject> objects;
};

}  // namespace sf::test
