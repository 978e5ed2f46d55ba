#pragma once
// Draws the world through the main camera and tells renderers' entities when they enter or
// leave the view. Headless runs draw only when asked (a screenshot is due); visibility is
// evaluated every frame either way.
#include <functional>
#include <variant>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/backdrop_canvas.h"
#include "platform/render/renderer.h"

namespace sf {

class SpriteRenderer;
class LineRenderer;
class Backdrop;
class ParticleBurst;
class MainCamera;
class Camera;

class RenderSystem : public System {
public:
    RenderSystem(World& w, Renderer& r);
    ~RenderSystem() override;
    void run(Stage stage, double dt) override;

    Renderer& renderer() { return renderer_; }
    // Draw the coming frames (window) or only the next one (headless screenshots).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    void drawNextFrame() { drawNext_ = true; }
    bool drewThisFrame() const { return drew_; }
    // Called after the world is drawn, before present (the UI paints here).
    void addOverlay(std::function<void()> paint) { overlays_.push_back(std::move(paint)); }

    // Logical pixels per world unit at world depth z for the current camera.
    float pixelsPerUnit(const MainCamera& cam, float z) const;

    void add(SpriteRenderer* s);
    void remove(SpriteRenderer* s);
    void add(LineRenderer* l);
    void remove(LineRenderer* l);
    void add(Backdrop* b);
    void remove(Backdrop* b);
    void add(ParticleBurst* p);
    void remove(ParticleBurst* p);

    static RenderSystem* of(World& w) { return w.service<RenderSystem>(); }

private:
    void updateVisibility();
    void draw();
    void drawBackdrops(const Camera& view, Color background);
    bool placeBackdrop(const Backdrop& b, const Camera& view, BackdropLayer& out);
    void drawBackdrop(const BackdropLayer& layer, size_t index);
    void collectItems();
    void sortItems();
    void drawOne(const SpriteRenderer& s, const MainCamera& cam, const Camera& view);
    void drawOne(const LineRenderer& l, const MainCamera& cam, const Camera& view);
    void drawOne(const ParticleBurst& p, const MainCamera& cam, const Camera& view);
    const std::vector<AtlasRect>& coverage(FrameId id) const;
    World& world_;
    Renderer& renderer_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;
    std::vector<Backdrop*> backdrops_;
    std::vector<ParticleBurst*> particles_;
    struct DrawItem {
        int sorting;
        float z;
        uint64_t seq;
        size_t index;
        std::variant<SpriteRenderer*, LineRenderer*, ParticleBurst*> what;
    };
    std::vector<SpriteRenderer*> order_;  // reused each frame, as are the two below
    std::vector<Backdrop*> drawBackdrops_;
    // This frame's layers and the last frame's; the canvas holds the background and the leading
    // layers that looked the same two frames running.
    std::vector<BackdropLayer> layers_, lastLayers_;
    std::vector<const std::vector<AtlasRect>*> stillParts_;
    BackdropCanvas canvas_;
    // The pieces of each layer drawn over the canvas, kept while its tiles stay put (as a
    // twinkling layer's do while only its tint changes).
    struct LayerPieces {
        FrameId frame = 0;
        std::vector<float> xs, ys;
        std::vector<FramePiece> pieces;
    };
    std::vector<LayerPieces> pieces_;
    std::vector<DrawItem> drawItems_;
    std::vector<std::vector<AtlasRect>> coverage_;  // each frame's covered parts, for backdrop tiles
    std::vector<std::function<void()>> overlays_;
    uint64_t nextOrder_ = 1;
    bool drawEveryFrame_ = false, drawNext_ = false, drew_ = false;
};

}  // namespace sf
