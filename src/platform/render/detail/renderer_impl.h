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
    CanvasPainter* painter = nullptr;    // to paint the canvas before the commands run

    // With a present thread the frame's drawing is recorded and goes through SDL when it is
    // presented or read back, there, so the caller spends no time in SDL's queueing and
    // rasterising. One atlas batch is one Geometry command over its stretch of the vertices and
    // indices, which are the whole frame's.
    struct Command {
        enum class Kind : uint8_t { Clear, Geometry, Clip, Copy, Canvas, Pieces } kind;
        Blend blend = Blend::Alpha;      // Geometry
        bool clipped = false;            // Clip: `rect` is in force, else nothing
        SDL_Color colour{};              // Clear; a Copy's alpha
        SDL_Rect rect{};                 // Clip; a Copy's destination
        SDL_Texture* texture = nullptr;  // Copy
        int first = 0, count = 0, indexFirst = 0, indexCount = 0;  // Geometry; Pieces' count
        const FramePiece* pieces = nullptr;  // Pieces, of `frame`, in `colour`
        FrameId frame = 0;
    };
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // from the start of their batch
    size_t batchVertex = 0, batchIndex = 0;  // where the open batch starts
    Blend batchBlend = Blend::Alpha;
    int textsSinceRun = 0;  // see drawText
    std::vector<SDL_Vertex> pieceVertices;  // a Pieces command's quads, made by run()
    std::vector<int> pieceIndices;

    std::vector<SDL_Rect> clips;  // logical pixels; the back one is in force
    std::optional<SDL_Rect> windowed;  // the window's place while it covers the display

    // A busy frame's quads from the start: drawing seldom regrows a list mid-frame.
    explicit Impl(Atlas a) : atlas(std::move(a)) {
        vertices.reserve(4 * 2048);
        indices.reserve(6 * 2048);
        commands.reserve(256);
    }
    void finishSetup(const FontFiles& fonts);  // atlas texture and text, once `renderer` exists
    // The off-screen target is made at its first use: a headless run that never draws keeps no
    // surface and no atlas texture (several MiB). Every call that reaches SDL comes here first.
    void ready();
    std::optional<FontFiles> pendingFonts;  // set until an off-screen target is made
    // Without a present thread each command goes through SDL as it is recorded, as the drawing
    // calls reach SDL; SDL's own batching still gathers them until the present where it batches.
    void record(const Command& c);
    void flush();        // the open batch becomes a command
    bool makeCanvas();
    void paintNow();     // the canvas waiting to be painted, if any
    void run();          // the open batch, the canvas and the commands so far, through SDL on this thread
    void runCommands();
    void presentNow();   // run(), then the window update
    void settle();       // until the present thread is idle
    bool settled = true;  // no present under way since the last settle (the calling thread's view)
    bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }
    void quad(SDL_FPoint (&corners)[4], float u0, float v0, float u1, float v1, SDL_Color c, Blend blend,
              bool straight);
    void runPieces(const Command& c);

    // Last, so it stops before anything it presents goes.
    std::unique_ptr<detail::PresentThread> presenter;
};

}  // namespace sf
