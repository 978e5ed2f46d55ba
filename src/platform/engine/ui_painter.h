#pragma once
// The UI drawn by the renderer: images (whole, stretched or nine-sliced), text and clips.
// Paints only on frames the render system draws.
#include "platform/render/render_system.h"
#include "platform/ui/painter.h"

namespace sf {

class RendererUiPainter : public UiPainter {
public:
    explicit RendererUiPainter(RenderSystem& rs) : rs_(rs) {}
    void image(const std::string& sprite, const UiRect& rect, Color tint, UiSlice slice) override;
    void text(std::string_view utf8, Vec2 anchor, const UiTextStyle& style) override;
    Vec2 measureText(std::string_view utf8, float sizePx, bool bold) override;
    void pushClip(const UiRect& rect) override;
    void popClip() override;
    bool painting() const override { return on(); }

private:
    bool on() const { return rs_.drewThisFrame(); }
    RenderSystem& rs_;
    int skippedClips_ = 0;
};

}  // namespace sf
