#pragma once
// The 2D draw target: a 540×960 logical screen (y down) on a window or an off-screen surface,
// drawn from one sprite atlas in batches. Both kinds run the same drawing code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/render/atlas.h"
#include "platform/render/render_error.h"
#include "platform/render/text.h"

namespace sf {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // logical pixels, y down
};

// A part of a frame (frame pixels, y down from its top-left) and the screen rectangle it covers.
struct FramePiece {
    AtlasRect region;
    ScreenRect dst;
};

enum class Blend { Alpha, Additive };

// Paints the canvas: kLogicalWidth × kLogicalHeight ARGB pixels, rows top first, every one set.
class CanvasPainter {
public:
    virtual void paint(uint32_t* argb) = 0;

protected:
    ~CanvasPainter() = default;
};

struct WindowOptions {
    std::string title = "Swarmfront";
    bool fullscreen = false;  // start in desktop fullscreen
};

class Renderer {
public:
    static constexpr int kLogicalWidth = 540;
    static constexpr int kLogicalHeight = 960;

    // SDL's software renderer on an off-screen surface: no display and no SDL_Init needed.
    static std::unique_ptr<Renderer> createHeadless(Atlas atlas, const FontFiles& fonts = {});
    // A resizable window letterboxed to 9:16 with nearest-neighbour scaling; accelerated with
    // vsync when possible, else software, and software too where OpenGL itself runs on the CPU
    // (unless SDL_RENDER_DRIVER names a renderer). Initialises SDL video itself. Throws RenderError.
    static std::unique_ptr<Renderer> createWindow(Atlas atlas, const WindowOptions& options = {},
                                                  const FontFiles& fonts = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const Atlas& atlas() const;
    bool headless() const;
    const char* driver() const;  // SDL's name for the renderer drawing: "software", "opengl", ...

    void clear(Color color);  // the whole target, ignoring the clip
    // Places the frame's pivot at pivotPos, `size` logical pixels large, turned angleDeg
    // clockwise about the pivot; flips mirror about the pivot. whiteFlash draws the frame's
    // silhouette in solid white with the tint's alpha.
    void drawSprite(FrameId frame, Vec2 pivotPos, Vec2 size, float angleDeg = 0, bool flipX = false, bool flipY = false,
                    Color tint = Color::white(), bool whiteFlash = false, Blend blend = Blend::Alpha);
    // Part of a frame (frame pixels, y down from its top-left) stretched over dst, upright: the
    // pieces of a nine-slice panel.
    void drawFrameRegion(FrameId frame, const AtlasRect& region, const ScreenRect& dst, Color tint = Color::white(),
                         Blend blend = Blend::Alpha);
    // drawFrameRegion for each of `count` pieces, their quads made when the frame's drawing runs
    // (on the present thread where there is one): the pieces must stay put until waitPresented().
    void drawFramePieces(FrameId frame, const FramePiece* pieces, size_t count, Color tint,
                         Blend blend = Blend::Alpha);
    void fillRect(const ScreenRect& rect, Color color, Blend blend = Blend::Alpha);
    void drawLine(Vec2 a, Vec2 b, float width, Color color, Blend blend = Blend::Alpha);
    // Lines split at '\n'. Unchanged text reuses a cached texture.
    void drawText(std::string_view utf8, Vec2 pos, const TextStyle& style);
    Vec2 measureText(std::string_view utf8, const TextStyle& style);

    // A picture of the whole screen kept off-screen for the frames it stays the same, put on the
    // screen by drawCanvas as it is, in place of a clear (bars around a letterboxed game area get
    // `bars`). paintCanvas has `painter` paint it, at once or, where the renderer presents on a
    // thread of its own, there before the frame's drawing: what paint() reads must then stay
    // unchanged until waitPresented(). False where the renderer cannot hold the picture.
    bool paintCanvas(CanvasPainter& painter);
    void drawCanvas(Color bars);

    void pushClip(const ScreenRect& rect);  // intersected with the clip already in force
    void popClip();                         // std::logic_error without a matching pushClip

    // The software window renderer on X11 records the frame's drawing and hands it to a thread of
    // its own, which runs it through SDL and updates the window while the caller goes on; every
    // other call (and any SDL call of the caller's, such as SDL_PollEvent: waitPresented first)
    // waits for that, so SDL is never used by two threads.
    void present();
    void waitPresented();  // until the last present has reached the window

    // What has been drawn since the last present(), so call these before presenting. The
    // screenshot holds the letterboxed game area at the output's resolution.
    void saveScreenshot(const std::filesystem::path& path);
    Rgba8 readPixel(int x, int y);  // logical pixel

    Vec2 windowToLogical(Vec2 windowPos) const;  // mouse/touch position in window coordinates
    void toggleFullscreen();                     // desktop fullscreen ↔ window; no-op headless
    double refreshRate() const;                  // Hz of the window's display; 0 headless or unknown
    bool fullscreen() const;
    void sizeChanged();  // after every window size or display change

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
