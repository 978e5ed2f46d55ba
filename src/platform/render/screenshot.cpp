// Reading back what was drawn: PNG screenshots and single pixels, from either kind of target.
#include <SDL_image.h>
#include <fmt/format.h>

#include <cmath>

#include "platform/render/detail/renderer_impl.h"

namespace sf {
namespace {

// The output pixels covering logical rectangle r (the letterboxed area scales and shifts it).
SDL_Rect toOutput(SDL_Renderer* renderer, const SDL_Rect& r) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer, &vp);
    const int x0 = static_cast<int>(std::floor((vp.x + r.x) * sx)),
              y0 = static_cast<int>(std::floor((vp.y + r.y) * sy));
    const int x1 = static_cast<int>(std::floor((vp.x + r.x + r.w) * sx)),
              y1 = static_cast<int>(std::floor((vp.y + r.y + r.h) * sy));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

}  // namespace

void Renderer::saveScreenshot(const std::filesystem::path& path) {
    impl_->ready();
    impl_->run();
    SDL_Renderer* r = impl_->renderer.get();
    const SDL_Rect area = toOutput(r, {0, 0, kLogicalWidth, kLogicalHeight});
    // No alpha channel: a screen is opaque whatever the clear colour's alpha was.
    detail::SdlPtr<SDL_Surface> shot(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 24, SDL_PIXELFORMAT_RGB888));
    if (!shot) throw RenderError(fmt::format("cannot make a screenshot surface: {}", SDL_GetError()));
    if (SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) < 0)
        throw RenderError(fmt::format("cannot read the screen: {}", SDL_GetError()));
    if (IMG_SavePNG(shot.get(), path.c_str()) < 0)
        throw RenderError(fmt::format("cannot save screenshot '{}': {}", path.string(), IMG_GetError()));
}

Rgba8 Renderer::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kLogicalWidth || y >= kLogicalHeight)
        throw RenderError(
            fmt::format("readPixel: ({}, {}) is outside the {}x{} screen", x, y, kLogicalWidth, kLogicalHeight));
    impl_->ready();
    impl_->run();
    SDL_Rect px = toOutput(impl_->renderer.get(), {x, y, 1, 1});
    // Sample the middle of the output pixels that one logical pixel covers.
    px = {px.x + px.w / 2, px.y + px.h / 2, 1, 1};
    uint32_t v = 0;
    if (SDL_RenderReadPixels(impl_->renderer.get(), &px, SDL_PIXELFORMAT_ARGB8888, &v, 4) < 0)
        throw RenderError(fmt::format("cannot read the screen: {}", SDL_GetError()));
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
            static_cast<uint8_t>(v >> 24)};
}

}  // namespace sf
