#pragma once
// Draws one sprite (or plays one of its animations) at its entity, sorted by sorting order, then
// depth (farther first), then creation. Tells its entity when it enters or leaves the view.
#include <string>

#include "platform/core/component.h"
#include "platform/render/atlas.h"

namespace sf {

struct WorldBox {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

enum class Material { Default, WhiteFlash, Additive };
template <>
struct EnumNames<Material> {
    static const std::vector<std::pair<const char*, Material>>& list() {
        static const std::vector<std::pair<const char*, Material>> l{
            {"default", Material::Default}, {"whiteflash", Material::WhiteFlash}, {"additive", Material::Additive}};
        return l;
    }
};

class SpriteRenderer : public Component {
    SF_COMPONENT(SpriteRenderer)
public:
    SpriteRef sprite;  // "NAME" (its first animation) or "NAME:ANIM"
    Color color = Color::white();
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    Material material = Material::Default;
    Color materialColor = Color::white();  // multiplies the tint, like a material's colour property
    float animSpeed = 1;
    static void describe(ClassBuilder<SpriteRenderer>& c);

    // Plays from the first frame, unless the same animation is already playing.
    void play(const std::string& ref);
    const std::string& playing() const { return sprite.name; }
    bool animationDone() const;  // a non-looping animation reached its last frame
    bool isVisible() const { return visible_; }
    // The sprite's world box this frame (rotation and scale included); empty without a sprite.
    WorldBox bounds() const;
    FrameId currentFrame() const;

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    const AtlasAnim* anim() const;
    mutable const AtlasAnim* anim_ = nullptr;
    mutable SharedText animName_;  // the name anim_ was found by, held so its text stays put
    mutable Vec2 frameSize_, framePivot_;  // anim_'s first frame: world size, pivot
    double animStart_ = 0;
    bool visible_ = false;
    bool registered_ = false;  // in the render system's list
    uint64_t order_ = 0;  // creation order, the last tie-break
};

}  // namespace sf
