/*
 * Translates the UI's drawing calls into renderer calls, converting rectangles and text styles on
 * the way. Images, text and clips are dropped on frames the render system does not draw, while
 * measuring text works on every frame. Skipped clip pushes are counted so that their pops are
 * skipped too.
 */
#include "platform/engine/ui_painter.h"

#include <algorithm>

namespace sf {

static TextStyle style(float size, bool bold, Color c, UiHAlign a, float outline, Color outlineColor) {
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.color = c;
    s.align = a == UiHAlign::Left ? TextAlign::Left : a == UiHAlign::Center ? TextAlign::Centre : TextAlign::Right;
    s.outline = outline;
    s.outlineColor = outlineColor;
    return s;
}

void RendererUiPainter::image(const std::string& sprite, const UiRect& r, Color tint, UiSlice slice) {
    if (!on()) return;
    Renderer& R = rs_.renderer();
    // An unnamed image is a plain filled rectangle, while a name the atlas lacks draws nothing.
    if (sprite.empty()) {
        R.fillRect({r.x, r.y, r.w, r.h}, tint);
        return;
    }
    auto fid = R.atlas().findFrame(sprite);
    if (!fid) return;
    const AtlasRect& f = R.atlas().frame(*fid).rect;
    int b = int(slice.border);
    // Slicing needs a middle left between the borders: a 16-pixel-wide frame with border 8 has
    // none, so it is stretched whole.
    if (b <= 0 || 2 * b >= f.w || 2 * b >= f.h) {
        R.drawFrameRegion(*fid, {0, 0, f.w, f.h}, {r.x, r.y, r.w, r.h}, tint);
        return;
    }
    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    float e = std::min({b * slice.scale, r.w / 2, r.h / 2});
    // Cut lines in the frame and on screen. A 32-wide frame with border 8 and scale 2, drawn 100
    // wide at x 10 and tall enough, has e = 16, sx = 0, 8, 24, 32 and dx = 10, 26, 94, 110.
    int sx[4] = {0, b, f.w - b, f.w}, sy[4] = {0, b, f.h - b, f.h};
    float dx[4] = {r.x, r.x + e, r.x + r.w - e, r.x + r.w}, dy[4] = {r.y, r.y + e, r.y + r.h - e, r.y + r.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            R.drawFrameRegion(*fid, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                              {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, tint);
}

void RendererUiPainter::text(std::string_view utf8, Vec2 anchor, const UiTextStyle& s) {
    if (!on()) return;
    rs_.renderer().drawText(utf8, anchor, style(s.sizePx, s.bold, s.color, s.align, s.outlinePx, s.outlineColor));
}

Vec2 RendererUiPainter::measureText(std::string_view utf8, float sizePx, bool bold) {
    return rs_.renderer().measureText(utf8, style(sizePx, bold, Color::white(), UiHAlign::Left, 0, {}));
}

void RendererUiPainter::pushClip(const UiRect& r) {
    if (!on()) {
        ++skippedClips_;
        return;
    }
    rs_.renderer().pushClip({r.x, r.y, r.w, r.h});
}

void RendererUiPainter::popClip() {
    // The count decides here, not on(): a pop first uses up a skipped push, so the renderer never
    // gets a pop for a clip it was not given.
    if (skippedClips_ > 0) {
        --skippedClips_;
        return;
    }
    rs_.renderer().popClip();
}

}  // namespace sf
