#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("material", &SpriteRenderer::material)
        .field("materialColor", &SpriteRenderer::materialColor)
        .field("animSpeed", &SpriteRenderer::animSpeed);
}

void SpriteRenderer::onCreate() {
    animStart_ = world().time().time;
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}

// Animations start over each time the renderer comes back (a pooled explosion plays again).
void SpriteRenderer::onEnable() { animStart_ = world().time().time; }

void SpriteRenderer::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

void SpriteRenderer::play(const std::string& ref) {
    if (sprite.name == ref) return;
    sprite.name = ref;
    animStart_ = world().time().time;
}

// The name is a public field, so the cached animation is checked against it at every call.
const AtlasAnim* SpriteRenderer::anim() const {
    if (sprite.name.empty()) return anim_ = nullptr;
    // Names read from content are shared: the same text, not an equal copy, is the common case.
    if (anim_ && animName_.data() == sprite.name.data()) return anim_;
    if (anim_ && anim_->isNamedBy(sprite.name)) {
        animName_ = sprite.name;
        return anim_;
    }
    anim_ = nullptr;
    auto* rs = RenderSystem::of(world());
    if (!rs) return nullptr;
    const Atlas& atlas = rs->renderer().atlas();
    anim_ = atlas.findAnim(sprite.name);
    if (anim_) {
        animName_ = sprite.name;
        const AtlasFrame& f = atlas.frame(anim_->frames[0]);
        frameSize_ = f.worldSize();
        framePivot_ = f.pivot;
    }
    return anim_;
}

static size_t frameIndex(const AtlasAnim& a, double elapsed, float speed) {
    size_t n = a.frames.size();
    auto i = size_t(std::max(0.0, elapsed * a.fps * speed));
    return a.loop ? i % n : std::min(i, n - 1);
}

bool SpriteRenderer::animationDone() const {
    const AtlasAnim* a = anim();
    if (!a || a->loop) return false;
    return double(a->frames.size()) <= (world().time().time - animStart_) * a->fps * animSpeed;
}

FrameId SpriteRenderer::currentFrame() const {
    const AtlasAnim* a = anim();
    if (!a) return 0;
    return a->frames[frameIndex(*a, world().time().time - animStart_, animSpeed)];
}

WorldBox SpriteRenderer::bounds() const {
    const AtlasAnim* a = anim();
    Vec3 p = entity().position();
    if (!a) return {p.xy(), p.xy()};
    Vec3 s = entity().lossyScale();
    Vec2 size{frameSize_.x * std::fabs(s.x), frameSize_.y * std::fabs(s.y)};
    Vec2 lo{-framePivot_.x * size.x, -framePivot_.y * size.y};
    Quat r = entity().rotation();
    // Most sprites are unrotated: their corners are the two ends of the box as they stand.
    if (r.x == 0 && r.y == 0 && r.z == 0) return {p.xy() + lo, p.xy() + (lo + size)};
    WorldBox b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 c : {lo, Vec2{lo.x + size.x, lo.y}, Vec2{lo.x, lo.y + size.y}, lo + size}) {
        Vec3 w = p + r.rotate(Vec3(c));
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

}  // namespace sf
