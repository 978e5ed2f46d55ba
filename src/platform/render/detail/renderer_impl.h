#pragma once
// Renderer state shared by its source files (internal to render/).
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/detail/present_thread.h"
#include "platform/render/detail/sdl_ptr.h"
#include "platform/render/detail/text_renderer.h"
#include "platform/render/renderer.h"

namespace sf {

struct Renderer::Impl {
    // Keeps SDL video up for a window renderer; the off-screen one needs none.
    struct VideoSubsystem {
        VideoSubsystem();
        ~VideoSubsystem();
    };

    // Destroyed bottom-up: textures before the renderer, the renderer before its window or
    // surface, video last.
    std::optional<VideoSubsystem> video;
    detail::SdlPtr<SDL_Window> window;
    detail::SdlPtr<SDL_Surface> surface;
    detail::SdlPtr<SDL_Renderer> renderer;
    Atlas atlas;
    // The atlas above its white silhouette copy, so flashing sprites share the batch.
    detail::SdlPtr<SDL_Texture> atlasTexture;
    float texelU = 0, texelV = 0;  // 1 / texture width and height
    bool software = false;         // SDL's software renderer, with its triangle quirks
    std::unique_ptr<detail::TextRenderer> text;
    detail::SdlPtr<SDL_Texture> canvas;  // made at the first paintCanvas
    // A canvas to paint before SDL runs the frame's commands, its texture locked till then.
    CanvasPainter* painter = nullptr;
    uint32_t* painterPixels = nullptr;
    int textsThisFrame = 0;  // see drawText

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Blend batchBlend = Blend::Alpha;

    std::vector<SDL_Rect> clips;  // logical pixels; the back one is in force
    std::optional<SDL_Rect> windowed;  // the window's place while it covers the display

    explicit Impl(Atlas a) : atlas(std::move(a)) {}
    void finishSetup(const FontFiles& fonts);  // atlas texture and text, once `renderer` exists
    // The off-screen target is made at its first use: a headless run that never draws keeps no
    // surface and no atlas texture (several MiB). Every call that reaches SDL comes here first.
    void ready();
    std::optional<FontFiles> pendingFonts;  // set until an off-screen target is made
    void flush();
    void paintNow();     // the canvas waiting to be painted, if any
    void presentNow();   // the canvas, the frame's commands and the window update, on this thread
    void settle();       // until the present thread is idle
    bool settled = true;  // no present under way since the last settle (the calling thread's view)
    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }
    void quad(SDL_FPoint (&corners)[4], float u0, float v0, float u1, float v1, SDL_Color c, Blend blend,
              bool straight);

    // Last, so it stops before anything it presents goes.
    std::unique_ptr<detail::PresentThread> presenter;
};

}  // namespace sf
