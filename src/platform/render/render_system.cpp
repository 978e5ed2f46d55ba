#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/animator.h"
#include "platform/render/backdrop.h"
#include "platform/render/line_renderer.h"
#include "platform/render/main_camera.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"

namespace sf {

static std::vector<AtlasRect> findCoverage(const Atlas& atlas, FrameId id);

RenderSystem::RenderSystem(World& w, Renderer& r) : world_(w), renderer_(r), canvas_(r.atlas()) {
    w.setService<RenderSystem>(this);
    // Room for a busy stage's renderers from the start: play seldom regrows a list mid-frame.
    constexpr size_t kSprites = 4096;
    for (auto* list : {&sprites_, &order_}) list->reserve(kSprites);
    drawItems_.reserve(kSprites);
    particles_.reserve(256);
    lines_.reserve(64);
    backdrops_.reserve(64);
    drawBackdrops_.reserve(64);
    const Atlas& atlas = r.atlas();
    // A backdrop tiles the first frame of a sprite's animation: only those are ever asked for.
    coverage_.resize(atlas.frameCount());
    atlas.forEachAnim([&](const AtlasAnim& a) { coverage_[a.frames[0]] = findCoverage(atlas, a.frames[0]); });
}

RenderSystem::~RenderSystem() {
    renderer_.waitPresented();  // the canvas may be painting still
    if (world_.service<RenderSystem>() == this) world_.setService<RenderSystem>(nullptr);
}

template <class T>
static void erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

void RenderSystem::add(SpriteRenderer* s) {
    s->order_ = nextOrder_++;
    s->registered_ = true;
    sprites_.push_back(s);
}
void RenderSystem::remove(SpriteRenderer* s) {
    s->registered_ = false;
    erase(sprites_, s);
}
void RenderSystem::add(LineRenderer* l) { lines_.push_back(l); }
void RenderSystem::remove(LineRenderer* l) { erase(lines_, l); }
void RenderSystem::add(Backdrop* b) { backdrops_.push_back(b); }
void RenderSystem::remove(Backdrop* b) { erase(backdrops_, b); }
void RenderSystem::add(ParticleBurst* p) { particles_.push_back(p); }
void RenderSystem::remove(ParticleBurst* p) { erase(particles_, p); }

void RenderSystem::run(Stage stage, double) {
    if (stage == Stage::Visibility) {
        updateVisibility();
    } else if (stage == Stage::Render) {
        drew_ = drawEveryFrame_ || drawNext_;
        drawNext_ = false;
        if (drew_) draw();
    }
}

float RenderSystem::pixelsPerUnit(const MainCamera& cam, float z) const {
    Camera v = cam.view();
    ViewRect r = v.viewRectAtZ(z);
    return r.height() > 0 ? float(Renderer::kLogicalHeight) / r.height() : 0;
}

static bool overlaps(const WorldBox& b, const ViewRect& v) {
    return b.max.x >= v.left && b.min.x <= v.right && b.max.y >= v.bottom && b.min.y <= v.top;
}

void RenderSystem::updateVisibility() {
    MainCamera* cam = MainCamera::main();
    if (!cam) return;
    Camera view = cam->view();
    // Nearly every sprite lies in one plane: its view rectangle is worked out once.
    float rectZ = NAN;
    ViewRect rect{};
    auto viewAt = [&](float z) {
        if (z != rectZ) {
            rectZ = z;
            rect = view.viewRectAtZ(z);
        }
        return rect;
    };
    // A copy: visibility callbacks may create or destroy renderers. Room grows ahead of the
    // renderers, so a growing pool does not make the copy regrow frame after frame.
    if (order_.capacity() < sprites_.size()) order_.reserve(2 * sprites_.size());
    order_ = sprites_;
    for (SpriteRenderer* s : order_) {
        if (!s->registered_) continue;  // gone meanwhile (its memory lives until the frame's end)
        Entity& e = s->entity();
        bool active = e.activeInHierarchy() && !s->isDestroying();
        bool now = active && s->enabled() && !s->sprite.empty() && s->anim() &&
                   overlaps(s->bounds(), viewAt(e.position().z));
        if (now == s->visible_) continue;
        s->visible_ = now;
        if (!active) continue;  // an inactive entity hears nothing; it starts unseen when back
        for (size_t i = 0; i < e.components().size(); ++i) {
            Component* c = e.components()[i].get();
            if (!c->isActiveAndEnabled() || !c->started()) continue;
            if (now) c->onBecameVisible();
            else c->onBecameInvisible();
        }
    }
}

namespace {
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Rectangles covering every pixel of the frame that is not fully transparent (greedy: widest run
// first, then as many rows down as match), found once per frame and kept. A frame that is not
// mostly see-through is one rectangle: its many pieces would cost more than the pixels they spare.
// Worked out for every frame when the system is made: a backdrop that first shows in play (a new
// level's) then finds its tiles' parts ready.
static std::vector<AtlasRect> findCoverage(const Atlas& atlas, FrameId id) {
    const AtlasRect& f = atlas.frame(id).rect;
    const auto& px = atlas.pixels();
    std::vector<bool> used(size_t(f.w) * size_t(f.h), false);
    auto open = [&](int x, int y) {
        return !used[size_t(y) * size_t(f.w) + size_t(x)] && px[size_t(f.y + y) * size_t(atlas.width()) + size_t(f.x + x)].a > 0;
    };
    std::vector<AtlasRect> parts;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            if (!open(x, y)) continue;
            int w = 1;
            while (x + w < f.w && open(x + w, y)) ++w;
            int h = 1;
            for (; y + h < f.h; ++h) {
                bool full = true;
                for (int i = 0; i < w && full; ++i) full = open(x + i, y + h);
                if (!full) break;
            }
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) used[size_t(y + j) * size_t(f.w) + size_t(x + i)] = true;
            parts.push_back({x, y, w, h});  // frame pixels, as drawFrameRegion takes them
            x += w - 1;
        }
    size_t covered = 0;
    for (const AtlasRect& p : parts) covered += size_t(p.w) * size_t(p.h);
    if (covered * 4 > size_t(f.w) * size_t(f.h)) parts.assign({{0, 0, f.w, f.h}});
    return parts;
}

const std::vector<AtlasRect>& RenderSystem::coverage(FrameId id) const { return coverage_.at(id); }

void RenderSystem::draw() {
    MainCamera* cam = MainCamera::main();
    if (!cam) {
        renderer_.clear({0, 0, 0, 1});
        for (auto& o : overlays_) o();
        return;
    }
    Camera view = cam->view();
    drawBackdrops(view, cam->background);  // clears the screen, or covers it with the canvas
    collectItems();
    sortItems();
    for (const DrawItem& it : drawItems_) std::visit([&](const auto* p) { drawOne(*p, *cam, view); }, it.what);
    for (auto& o : overlays_) o();
}

// The backdrop scrolls by whole pixels now and then, so its still layers (the leading ones whose
// look did not change since the last frame) are drawn into the canvas only when they move, and
// the canvas is one plain copy on the frames between. Layers after the first changing one (a
// pulsing tint) are drawn over it every frame.
void RenderSystem::drawBackdrops(const Camera& view, Color background) {
    // Farthest first.
    std::vector<Backdrop*>& bds = drawBackdrops_;
    bds.clear();
    for (Backdrop* b : backdrops_)
        if (b->isActiveAndEnabled() && !b->texture.empty()) bds.push_back(b);
    std::sort(bds.begin(), bds.end(), [](Backdrop* a, Backdrop* b) { return a->entity().position().z > b->entity().position().z; });
    size_t n = 0;
    for (Backdrop* b : bds)
        if (placeBackdrop(*b, view, n < layers_.size() ? layers_[n] : layers_.emplace_back())) ++n;
    layers_.resize(n);
    renderer_.waitPresented();  // the present thread may still read the canvas and the kept pieces

    size_t still = 0;
    while (still < n && still < lastLayers_.size() && layers_[still].looksAlike(lastLayers_[still])) ++still;
    size_t drawn = 0;
    if (still > 0) {
        bool ready = canvas_.holds(background, layers_.data(), still);
        if (!ready) {
            stillParts_.clear();
            for (size_t i = 0; i < still; ++i) stillParts_.push_back(&coverage(layers_[i].frame));
            canvas_.set(background, layers_.data(), stillParts_.data(), still);
            ready = renderer_.paintCanvas(canvas_);
            if (!ready) canvas_.forget();
        }
        if (ready) {
            renderer_.drawCanvas(background);
            drawn = still;
        }
    }
    if (drawn == 0) renderer_.clear(background);
    if (pieces_.size() < n) pieces_.resize(n);
    for (size_t i = drawn; i < n; ++i) drawBackdrop(layers_[i], i);
    lastLayers_.resize(std::max(lastLayers_.size(), n));
    std::copy(layers_.begin(), layers_.end(), lastLayers_.begin());
    lastLayers_.resize(n);
}

// Tiles meet on whole pixels: no gaps, and no doubled alpha where translucent ones meet.
bool RenderSystem::placeBackdrop(const Backdrop& b, const Camera& view, BackdropLayer& out) {
    const Atlas& atlas = renderer_.atlas();
    auto fid = atlas.findFrame(b.texture.name);
    if (!fid) return false;
    const AtlasFrame& f = atlas.frame(*fid);
    float z = b.entity().position().z;
    ViewRect vr = view.viewRectAtZ(z);
    float tile = b.tileSize > 0 ? b.tileSize : f.worldSize().y;
    float ox = b.textureOffset.x - std::floor(b.textureOffset.x);
    float oy = b.textureOffset.y - std::floor(b.textureOffset.y);
    // Moving the sampling window by the offset moves the picture the other way.
    float x0 = std::floor(vr.left / tile) * tile - ox * tile;
    float y0 = std::floor(vr.bottom / tile) * tile - oy * tile;
    out.frame = *fid;
    out.tint = b.tint;
    out.additive = b.additive;
    // The grid moves as a whole by whole pixels (its tiles keep their widths as it scrolls), so
    // the picture changes only when the layer has moved by a pixel.
    const Vec3 origin = view.worldToLogical({x0, y0, z}), next = view.worldToLogical({x0 + tile, y0 + tile, z});
    const float left = std::round(origin.x), bottom = std::round(origin.y);
    const float stepX = next.x - origin.x, stepY = next.y - origin.y;
    out.xs.clear();
    out.ys.clear();
    int k = 0;
    for (float x = x0; x < vr.right + tile; x += tile) out.xs.push_back(left + std::round(float(k++) * stepX));
    out.xs.push_back(left + std::round(float(k) * stepX));
    k = 0;
    for (float y = y0; y < vr.top + tile; y += tile) out.ys.push_back(bottom + std::round(float(k++) * stepY));
    out.ys.push_back(bottom + std::round(float(k) * stepY));
    return true;
}

void RenderSystem::drawBackdrop(const BackdropLayer& layer, size_t index) {
    LayerPieces& kept = pieces_[index];
    if (kept.pieces.empty() || kept.frame != layer.frame || kept.xs != layer.xs || kept.ys != layer.ys) {
        kept.frame = layer.frame;
        kept.xs = layer.xs;
        kept.ys = layer.ys;
        kept.pieces.clear();
        forEachPiece(renderer_.atlas().frame(layer.frame).rect, layer, coverage(layer.frame),
                     [&](const AtlasRect& p, const ScreenRect& dst) { kept.pieces.push_back({p, dst}); });
    }
    renderer_.drawFramePieces(layer.frame, kept.pieces.data(), kept.pieces.size(), layer.tint,
                              layer.additive ? Blend::Additive : Blend::Alpha);
}

// Kept between frames, so drawing allocates nothing once it has seen a busy frame.
void RenderSystem::collectItems() {
    std::vector<DrawItem>& items = drawItems_;
    items.clear();
    for (SpriteRenderer* s : sprites_)
        if (s->visible_) items.push_back({s->sortingOrder, s->entity().position().z, s->order_, items.size(), s});
    for (LineRenderer* l : lines_)
        if (l->isActiveAndEnabled() && l->points.size() > 1)
            items.push_back({l->sortingOrder, l->entity().position().z, 0, items.size(), l});
    for (ParticleBurst* p : particles_)
        if (p->isActiveAndEnabled() && p->alive())
            items.push_back({p->sortingOrder, p->entity().position().z, 0, items.size(), p});
}

// By sorting order, then farthest first, then creation; the list position is the last
// tie-break: the order a stable sort would give, without its buffer.
void RenderSystem::sortItems() {
    std::sort(drawItems_.begin(), drawItems_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sorting != b.sorting) return a.sorting < b.sorting;
        if (a.z != b.z) return a.z > b.z;
        if (a.seq != b.seq) return a.seq < b.seq;
        return a.index < b.index;
    });
}

void RenderSystem::drawOne(const SpriteRenderer& s, const MainCamera& cam, const Camera& view) {
    const Entity& e = s.entity();
    FrameId fid = s.currentFrame();
    const AtlasFrame& f = renderer_.atlas().frame(fid);
    Vec3 sc = e.lossyScale();
    Vec3 at = view.worldToLogical(e.position());
    float ppu = pixelsPerUnit(cam, e.position().z);
    Vec2 size{f.worldSize().x * std::fabs(sc.x) * ppu, f.worldSize().y * std::fabs(sc.y) * ppu};
    float angle = -e.eulerAngles().z;
    renderer_.drawSprite(fid, {at.x, at.y}, size, angle, s.flipX != (sc.x < 0), s.flipY != (sc.y < 0),
                         times(s.color, s.materialColor), s.material == Material::WhiteFlash,
                         s.material == Material::Additive ? Blend::Additive : Blend::Alpha);
}

void RenderSystem::drawOne(const LineRenderer& l, const MainCamera& cam, const Camera& view) {
    float ppu = pixelsPerUnit(cam, l.entity().position().z);
    for (size_t i = 1; i < l.points.size(); ++i) {
        Vec3 a = l.worldSpace ? l.points[i - 1] : l.entity().transformPoint(l.points[i - 1]);
        Vec3 b = l.worldSpace ? l.points[i] : l.entity().transformPoint(l.points[i]);
        Vec3 sa = view.worldToLogical(a), sb = view.worldToLogical(b);
        renderer_.drawLine({sa.x, sa.y}, {sb.x, sb.y}, std::max(1.0f, l.width * ppu), l.color,
                           l.additive ? Blend::Additive : Blend::Alpha);
    }
}

void RenderSystem::drawOne(const ParticleBurst& p, const MainCamera& cam, const Camera& view) {
    const Atlas& atlas = renderer_.atlas();
    FrameId fid = atlas.dot();
    if (!p.sprite.empty())
        if (auto f = atlas.findFrame(p.sprite.name)) fid = *f;
    float ppu = pixelsPerUnit(cam, p.entity().position().z);
    for (const auto& q : p.particles()) {
        if (q.age >= q.life) continue;
        float t = q.age / q.life;
        Vec3 at = view.worldToLogical(q.pos);
        float sz = lerp(p.sizeStart, p.sizeEnd, t) * ppu;
        renderer_.drawSprite(fid, {at.x, at.y}, {sz, sz}, 0, false, false, lerp(p.colorStart, p.colorEnd, t), false,
                             p.additive ? Blend::Additive : Blend::Alpha);
    }
}

}  // namespace sf
