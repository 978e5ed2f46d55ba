// Creating the draw target (window or off-screen), and the frame-level calls: clear, present,
// clip, coordinates, fullscreen.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/detail/gpu_device.h"
#include "platform/render/detail/renderer_impl.h"

namespace sf {
namespace {

[[noreturn]] void sdlFail(std::string_view what) { throw RenderError(fmt::format("{}: {}", what, SDL_GetError())); }

uint32_t argb(Rgba8 p) { return uint32_t{p.a} << 24 | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b; }

// Whether the window's OpenGL rasterises on the CPU (Mesa's llvmpipe or softpipe: no GPU, a
// virtual display). Its shaded triangles and thread hand-offs cost several times what SDL's own
// software renderer needs for this game's sprites. Asked of a bare context, before any renderer
// compiles its shaders.
bool glOnTheCpu(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    std::string lower(name ? reinterpret_cast<const char*>(name) : "");
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (std::string_view soft : {"llvmpipe", "softpipe", "software rasterizer"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

Renderer::Impl::VideoSubsystem::VideoSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) sdlFail("cannot start SDL video");
}

Renderer::Impl::VideoSubsystem::~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void Renderer::Impl::finishSetup(const FontFiles& fonts) {
    const int w = atlas.width(), h = atlas.height() * 2;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer.get(), &info) < 0) sdlFail("cannot query the renderer");
    if ((info.max_texture_width && w > info.max_texture_width) ||
        (info.max_texture_height && h > info.max_texture_height))
        throw RenderError(fmt::format("the atlas needs a {}x{} texture; this renderer ({}) allows {}x{}", w, h,
                                      info.name, info.max_texture_width, info.max_texture_height));

    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    const auto& src = atlas.pixels();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < src.size(); ++i) {
        pixels[i] = argb(src[i]);
        pixels[i + src.size()] = argb({255, 255, 255, src[i].a});
    }
    atlasTexture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!atlasTexture) sdlFail("cannot create the atlas texture");
    if (SDL_UpdateTexture(atlasTexture.get(), nullptr, pixels.data(), w * 4) < 0) sdlFail("cannot upload the atlas");
    SDL_SetTextureScaleMode(atlasTexture.get(), SDL_ScaleModeNearest);
    texelU = 1.0f / w;
    texelV = 1.0f / h;
    text = std::make_unique<detail::TextRenderer>(renderer.get(), fonts);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::Impl::settle() {
    if (settled) return;
    settled = true;
    presenter->wait();
}

void Renderer::Impl::ready() {
    settle();
    if (!pendingFonts) return;
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) sdlFail("cannot create the off-screen surface");
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) sdlFail("cannot create the software renderer");
    finishSetup(*pendingFonts);
    pendingFonts.reset();
}

std::unique_ptr<Renderer> Renderer::createHeadless(Atlas atlas, const FontFiles& fonts) {
    auto impl = std::make_unique<Impl>(std::move(atlas));
    impl->pendingFonts = fonts;
    // Opened now all the same, so a missing font is reported at start-up; ready() makes the one
    // that draws.
    impl->text = std::make_unique<detail::TextRenderer>(nullptr, fonts);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::createWindow(Atlas atlas, const WindowOptions& options, const FontFiles& fonts) {
    auto impl = std::make_unique<Impl>(std::move(atlas));
    impl->video.emplace();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: pixel art stays crisp when scaled
    // A renderer named in SDL_RENDER_DRIVER is used whatever it runs on. Without a GPU device
    // OpenGL is not even asked: loading it alone costs a bare window most of its start-up.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    const bool probe = !chosen && detail::gpuDevice();
    impl->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kLogicalWidth, kLogicalHeight,
                                        SDL_WINDOW_RESIZABLE | (probe ? SDL_WINDOW_OPENGL : 0)));
    if (!impl->window) sdlFail("cannot open a window");
    if (!chosen && (!probe || glOnTheCpu(impl->window.get()))) {
        // Straight into the window through shared memory, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        impl->renderer.reset(
            SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    }
    if (!impl->renderer) impl->renderer.reset(SDL_CreateRenderer(impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!impl->renderer) sdlFail("cannot create a renderer for the window");
    if (SDL_RenderSetLogicalSize(impl->renderer.get(), kLogicalWidth, kLogicalHeight) < 0)
        sdlFail("cannot set the logical size");
    impl->finishSetup(fonts);
    // The software renderer holds no GL context, and SDL's X11 video starts Xlib for threads
    // (XInitThreads), so its drawing and present may run on a thread of its own as long as no
    // other call is in SDL meanwhile. Other video drivers and the GL renderers stay on the
    // calling thread.
    const char* video = SDL_GetCurrentVideoDriver();
    if (impl->software && video && std::string_view(video) == "x11")
        impl->presenter = std::make_unique<detail::PresentThread>([m = impl.get()] { m->presentNow(); });
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    if (options.fullscreen) r->toggleFullscreen();
    return r;
}

const Atlas& Renderer::atlas() const { return impl_->atlas; }
bool Renderer::headless() const { return !impl_->window; }

const char* Renderer::driver() const {
    impl_->ready();
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl_->renderer.get(), &info) < 0 ? "" : info.name;
}

void Renderer::clear(Color c) {
    Impl& m = *impl_;
    m.ready();
    m.flush();
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    Impl::Command cmd{Impl::Command::Kind::Clear};
    cmd.colour = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    m.record(cmd);
}

bool Renderer::Impl::makeCanvas() {
    canvas.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kLogicalWidth,
                                   kLogicalHeight));
    if (!canvas) return false;
    SDL_SetTextureBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    // Painted in place, so its rows must lie back to back.
    void* pixels = nullptr;
    int pitch = 0;
    const bool locked = SDL_LockTexture(canvas.get(), nullptr, &pixels, &pitch) == 0;
    if (locked) SDL_UnlockTexture(canvas.get());
    if (!locked || pitch != kLogicalWidth * 4) canvas.reset();
    return canvas != nullptr;
}

bool Renderer::paintCanvas(CanvasPainter& painter) {
    Impl& m = *impl_;
    m.ready();
    if (m.painter) m.run();  // a second picture in one frame: what was drawn so far gets the first
    if (!m.canvas && !m.makeCanvas()) return false;
    m.painter = &painter;
    if (!m.presenter) m.paintNow();
    return true;
}

void Renderer::Impl::paintNow() {
    if (!painter) return;
    CanvasPainter* p = std::exchange(painter, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(canvas.get(), nullptr, &pixels, &pitch) < 0) sdlFail("cannot paint the canvas");
    p->paint(static_cast<uint32_t*>(pixels));
    SDL_UnlockTexture(canvas.get());
}

void Renderer::drawCanvas(Color bars) {
    Impl& m = *impl_;
    m.ready();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m.renderer.get(), &w, &h) < 0 || w != kLogicalWidth || h != kLogicalHeight)
        clear(bars);
    if (!m.canvas) return;
    m.flush();
    m.record({Impl::Command::Kind::Canvas});
}

void Renderer::Impl::record(const Command& c) {
    commands.push_back(c);
    if (!presenter) runCommands();  // through SDL at once, as drawn
}

void Renderer::Impl::run() {
    flush();
    runCommands();
}

void Renderer::Impl::runCommands() {
    struct Forget {  // the commands are gone whether they ran or threw
        Impl& m;
        ~Forget() {
            m.commands.clear();
            m.vertices.clear();
            m.indices.clear();
            m.batchVertex = m.batchIndex = 0;
            m.textsSinceRun = 0;
        }
    } forget{*this};
    paintNow();
    SDL_Renderer* r = renderer.get();
    for (const Command& c : commands) switch (c.kind) {
            case Command::Kind::Clear:
                SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                if (SDL_RenderClear(r) < 0) sdlFail("clear failed");
                break;
            case Command::Kind::Geometry:
                SDL_SetTextureBlendMode(atlasTexture.get(),
                                        c.blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
                if (SDL_RenderGeometry(r, atlasTexture.get(), vertices.data() + c.first, c.count,
                                       indices.data() + c.indexFirst, c.indexCount) < 0)
                    sdlFail("drawing failed");
                break;
            case Command::Kind::Clip:
                SDL_RenderSetClipRect(r, c.clipped ? &c.rect : nullptr);
                break;
            case Command::Kind::Copy:
                SDL_SetTextureAlphaMod(c.texture, c.colour.a);
                if (SDL_RenderCopy(r, c.texture, nullptr, &c.rect) < 0) sdlFail("drawing text failed");
                break;
            case Command::Kind::Canvas:
                if (SDL_RenderCopy(r, canvas.get(), nullptr, nullptr) < 0) sdlFail("drawing the canvas failed");
                break;
            case Command::Kind::Pieces:
                runPieces(c);
                break;
        }
}

void Renderer::Impl::presentNow() {
    run();
    SDL_RenderPresent(renderer.get());
}

void Renderer::present() {
    Impl& m = *impl_;
    m.ready();
    if (!m.presenter) {
        m.presentNow();
        return;
    }
    m.presenter->start();
    m.settled = false;
}

void Renderer::waitPresented() { impl_->settle(); }

void Renderer::pushClip(const ScreenRect& r) {
    impl_->ready();
    impl_->flush();
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    if (!impl_->clips.empty()) {
        const SDL_Rect& c = impl_->clips.back();
        x0 = std::max(x0, c.x);
        y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.x + c.w);
        y1 = std::min(y1, c.y + c.h);
    }
    impl_->clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    // An empty clip is not handed to SDL (some versions read it as "no clip"): draws skip it.
    if (!impl_->clippedAway()) impl_->record({Impl::Command::Kind::Clip, Blend::Alpha, true, {}, impl_->clips.back()});
}

void Renderer::popClip() {
    if (impl_->clips.empty()) throw std::logic_error("popClip without a matching pushClip");
    impl_->ready();
    impl_->flush();
    impl_->clips.pop_back();
    if (impl_->clips.empty())
        impl_->record({Impl::Command::Kind::Clip});
    else if (!impl_->clippedAway())
        impl_->record({Impl::Command::Kind::Clip, Blend::Alpha, true, {}, impl_->clips.back()});
}

Vec2 Renderer::windowToLogical(Vec2 p) const {
    if (!impl_->window) return p;
    impl_->settle();
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(impl_->renderer.get(), static_cast<int>(std::floor(p.x)),
                              static_cast<int>(std::floor(p.y)), &x, &y);
    return {x, y};
}

// Full screen is a borderless window over the whole display, placed by us: a fullscreen request
// needs a window manager to carry it out, and without one SDL goes on believing in a size the
// window never got (it then draws a larger frame into the old window).
void Renderer::toggleFullscreen() {
    SDL_Window* w = impl_->window.get();
    if (!w) return;
    impl_->settle();
    if (impl_->windowed) {
        SDL_Rect r = *impl_->windowed;
        impl_->windowed.reset();
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, r.w, r.h);
        SDL_SetWindowPosition(w, r.x, r.y);
        return;
    }
    SDL_Rect r, display;
    SDL_GetWindowPosition(w, &r.x, &r.y);
    SDL_GetWindowSize(w, &r.w, &r.h);
    int index = SDL_GetWindowDisplayIndex(w);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) < 0) sdlFail("cannot find the window's display");
    impl_->windowed = r;
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, display.x, display.y);
    SDL_SetWindowSize(w, display.w, display.h);
    SDL_RaiseWindow(w);
}

double Renderer::refreshRate() const {
    SDL_DisplayMode mode;
    if (!impl_->window) return 0;
    impl_->settle();
    const int display = SDL_GetWindowDisplayIndex(impl_->window.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) < 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Renderer::fullscreen() const {
    return impl_->window && impl_->windowed;
}

void Renderer::sizeChanged() {
    // Letterbox and pointer mapping from the size the window really has now.
    impl_->settle();
    if (impl_->window && SDL_RenderSetLogicalSize(impl_->renderer.get(), kLogicalWidth, kLogicalHeight) < 0)
        sdlFail("cannot set the logical size");
}

}  // namespace sf
