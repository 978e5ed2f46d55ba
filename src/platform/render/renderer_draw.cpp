// Sprites, rectangles, lines and text. Atlas quads queue into one vertex batch that becomes one
// SDL_RenderGeometry when the blend mode changes or something else has to draw in between.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/detail/renderer_impl.h"

namespace sf {
namespace {

// Two quirks of SDL's software renderer (measured with SDL 2.26):
// - it turns any exactly axis-aligned, one-colour quad into a plain blit that reads only two
//   corners' UVs, which garbles flipped and quarter-turned sprites; moving one corner a fraction
//   of a pixel (towards its pixel's middle, so no edge moves) keeps those on the triangle path,
//   while straight sprites still get the fast blit;
// - its textured triangles spread the UV range over one texel fewer than it spans, dropping the
//   last column and row; one more texel on the far side (the transparent gutter, never reached)
//   makes them sample like every other renderer.
constexpr float kNudge = 1.0f / 256;
float nudged(float v) { return v - std::floor(v) < 0.5f ? v + kNudge : v - kNudge; }

Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color toSdl(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

void pushQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int base, const SDL_FPoint (&p)[4],
              float u0, float v0, float u1, float v1, SDL_Color c) {
    vertices.push_back({p[0], c, {u0, v0}});
    vertices.push_back({p[1], c, {u1, v0}});
    vertices.push_back({p[2], c, {u1, v1}});
    vertices.push_back({p[3], c, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

// The upright quad of a part of frame rectangle f over dst: its corners and texture coordinates.
struct RegionQuad {
    SDL_FPoint corners[4];
    float u0, v0, u1, v1;
    RegionQuad(const AtlasRect& f, const AtlasRect& region, const ScreenRect& dst, float texelU, float texelV)
        : corners{{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}} {
        const float x = float(f.x + region.x), y = float(f.y + region.y);
        u0 = x * texelU;
        v0 = y * texelV;
        u1 = (x + region.w) * texelU;
        v1 = (y + region.h) * texelV;
    }
};

bool drawn(const AtlasRect& region, const ScreenRect& dst) { return dst.w > 0 && dst.h > 0 && region.w > 0 && region.h > 0; }

}  // namespace

void Renderer::Impl::flush() {
    if (vertices.size() == batchVertex) return;
    Command c{Command::Kind::Geometry, batchBlend};
    c.first = int(batchVertex);
    c.count = int(vertices.size() - batchVertex);
    c.indexFirst = int(batchIndex);
    c.indexCount = int(indices.size() - batchIndex);
    record(c);
    batchVertex = vertices.size();
    batchIndex = indices.size();
}

// corners: where the texture rectangle's top-left, top-right, bottom-right and bottom-left go.
// `straight` when they keep that order upright on screen.
void Renderer::Impl::quad(SDL_FPoint (&p)[4], float u0, float v0, float u1, float v1, SDL_Color c, Blend blend,
                          bool straight) {
    if (blend != batchBlend) {
        flush();
        batchBlend = blend;
    }
    if (!straight) {
        p[0].x = nudged(p[0].x);
        if (software) {
            u1 += texelU;
            v1 += texelV;
        }
    }
    pushQuad(vertices, indices, static_cast<int>(vertices.size() - batchVertex), p, u0, v0, u1, v1, c);
}

void Renderer::drawSprite(FrameId id, Vec2 pivotPos, Vec2 size, float angleDeg, bool flipX, bool flipY, Color tint,
                          bool whiteFlash, Blend blend) {
    Impl& m = *impl_;
    m.ready();
    if (id >= m.atlas.frameCount())
        throw RenderError(
            fmt::format("drawSprite: frame {} is not in the atlas ({} frames)", id, m.atlas.frameCount()));
    if (m.clippedAway()) return;
    const AtlasFrame& f = m.atlas.frame(id);
    // Corners relative to the pivot, y down; the pivot's y counts from the bottom.
    const float px = f.pivot.x * size.x, py = (1 - f.pivot.y) * size.y;
    const float left = -px, right = size.x - px, top = -py, bottom = size.y - py;
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // Whole turns are exactly upright: sin(2π) in float is not quite zero.
    const float turn = std::fmod(angleDeg, 360.0f) * kDeg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    auto place = [&](float x, float y) {
        x *= fx;
        y *= fy;
        return SDL_FPoint{pivotPos.x + c * x - s * y, pivotPos.y + s * x + c * y};
    };
    SDL_FPoint corners[4] = {place(left, top), place(right, top), place(right, bottom), place(left, bottom)};
    const bool straight = !flipX && !flipY && size.x >= 0 && size.y >= 0 && turn == 0;
    const float vOffset = whiteFlash ? static_cast<float>(m.atlas.height()) : 0.0f;
    const SDL_Color colour = whiteFlash ? SDL_Color{255, 255, 255, toByte(tint.a)} : toSdl(tint);
    m.quad(corners, f.rect.x * m.texelU, (f.rect.y + vOffset) * m.texelV, (f.rect.x + f.rect.w) * m.texelU,
           (f.rect.y + f.rect.h + vOffset) * m.texelV, colour, blend, straight);
}

void Renderer::drawFrameRegion(FrameId id, const AtlasRect& region, const ScreenRect& dst, Color tint, Blend blend) {
    Impl& m = *impl_;
    m.ready();
    if (id >= m.atlas.frameCount())
        throw RenderError(fmt::format("drawFrameRegion: frame {} is not in the atlas ({} frames)", id, m.atlas.frameCount()));
    if (m.clippedAway() || !drawn(region, dst)) return;
    RegionQuad q(m.atlas.frame(id).rect, region, dst, m.texelU, m.texelV);
    m.quad(q.corners, q.u0, q.v0, q.u1, q.v1, toSdl(tint), blend, true);
}

void Renderer::drawFramePieces(FrameId id, const FramePiece* pieces, size_t count, Color tint, Blend blend) {
    Impl& m = *impl_;
    m.ready();
    if (id >= m.atlas.frameCount())
        throw RenderError(fmt::format("drawFramePieces: frame {} is not in the atlas ({} frames)", id, m.atlas.frameCount()));
    if (m.clippedAway() || count == 0) return;
    m.flush();
    Impl::Command c{Impl::Command::Kind::Pieces, blend};
    c.colour = toSdl(tint);
    c.pieces = pieces;
    c.count = static_cast<int>(count);
    c.frame = id;
    m.record(c);
}

// The quads drawFrameRegion would have queued, as one batch.
void Renderer::Impl::runPieces(const Command& c) {
    pieceVertices.clear();
    pieceIndices.clear();
    const AtlasRect& f = atlas.frame(c.frame).rect;
    for (const FramePiece* p = c.pieces; p != c.pieces + c.count; ++p) {
        if (!drawn(p->region, p->dst)) continue;
        RegionQuad q(f, p->region, p->dst, texelU, texelV);
        pushQuad(pieceVertices, pieceIndices, static_cast<int>(pieceVertices.size()), q.corners, q.u0, q.v0, q.u1, q.v1,
                 c.colour);
    }
    if (pieceVertices.empty()) return;
    SDL_SetTextureBlendMode(atlasTexture.get(), c.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(renderer.get(), atlasTexture.get(), pieceVertices.data(), static_cast<int>(pieceVertices.size()),
                           pieceIndices.data(), static_cast<int>(pieceIndices.size())) < 0)
        throw RenderError(fmt::format("drawing failed: {}", SDL_GetError()));
}

// Solid shapes sample the inside of the white frame, away from its transparent gutter. Rectangles
// are cut to the clip here: a blit stretching two texels over hundreds of pixels loses them when
// the renderer clips it proportionally.
void Renderer::fillRect(const ScreenRect& r, Color color, Blend blend) {
    Impl& m = *impl_;
    m.ready();
    const SDL_Rect bounds = m.clips.empty() ? SDL_Rect{0, 0, kLogicalWidth, kLogicalHeight} : m.clips.back();
    const float x0 = std::max(std::min(r.x, r.x + r.w), float(bounds.x));
    const float y0 = std::max(std::min(r.y, r.y + r.h), float(bounds.y));
    const float x1 = std::min(std::max(r.x, r.x + r.w), float(bounds.x + bounds.w));
    const float y1 = std::min(std::max(r.y, r.y + r.h), float(bounds.y + bounds.h));
    if (x1 <= x0 || y1 <= y0) return;
    const AtlasRect& w = m.atlas.frame(m.atlas.white()).rect;
    SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    m.quad(corners, (w.x + 1) * m.texelU, (w.y + 1) * m.texelV, (w.x + w.w - 1) * m.texelU, (w.y + w.h - 1) * m.texelV,
           toSdl(color), blend, true);
}

void Renderer::drawLine(Vec2 a, Vec2 b, float width, Color color, Blend blend) {
    Impl& m = *impl_;
    m.ready();
    const Vec2 d = b - a;
    const float len = d.length();
    if (m.clippedAway() || len < 1e-6f || width <= 0) return;
    const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    const AtlasRect& w = m.atlas.frame(m.atlas.white()).rect;
    SDL_FPoint corners[4] = {
        {a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
    m.quad(corners, (w.x + 1) * m.texelU, (w.y + 1) * m.texelV, (w.x + w.w - 1) * m.texelU, (w.y + w.h - 1) * m.texelV,
           toSdl(color), blend, false);
}

void Renderer::drawText(std::string_view utf8, Vec2 pos, const TextStyle& style) {
    Impl& m = *impl_;
    m.ready();
    if (m.clippedAway() || utf8.empty()) return;
    m.flush();
    // The cache drops the block used longest ago, so it can drop one a recorded command draws
    // only once it has served more blocks than it holds: those commands run first.
    if (m.textsSinceRun == int(detail::TextRenderer::kBlockCapacity)) m.run();
    ++m.textsSinceRun;
    const detail::TextBlock& b = m.text->block(utf8, style);
    if (!b.texture) return;
    const float shift = style.align == TextAlign::Left     ? 0.0f
                        : style.align == TextAlign::Centre ? b.w * 0.5f
                                                           : float(b.w);
    Impl::Command c{Impl::Command::Kind::Copy};
    c.texture = b.texture.get();
    c.colour.a = toByte(style.color.a);
    c.rect = {static_cast<int>(std::lround(pos.x - shift)), static_cast<int>(std::lround(pos.y)), b.w, b.h};
    m.record(c);
}

Vec2 Renderer::measureText(std::string_view utf8, const TextStyle& style) {
    impl_->ready();
    return impl_->text->measure(utf8, style);
}

}  // namespace sf
