// The window target under a private Xvfb: the same drawing code on the renderer the window
// picks for itself (Xvfb's OpenGL runs on the CPU, so SDL's software one) and on OpenGL asked
// for by name, letterboxing and coordinate conversion. Skipped where Xvfb is not installed.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/render/detail/sdl_ptr.h"
#include "platform/render/renderer.h"
#include "picture_painter.h"
#include "sheet_builders.h"

extern char** environ;

namespace sf {
namespace {

using testing_sheets::distinct;
using testing_sheets::make;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Starts Xvfb on a display number it picks itself (-displayfd), so parallel test processes
// never collide, and stops exactly that process.
class PrivateXvfb {
public:
    PrivateXvfb() {
        if (access(kXvfb, X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawn(&pid_, kXvfb, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateXvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The parameter is SDL_RENDER_DRIVER, "" for none.
class WindowRenderer : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        xvfb_ = new PrivateXvfb;
        if (!xvfb_->display().empty()) setenv("DISPLAY", xvfb_->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb is not available (" << kXvfb << ")";
        if (*GetParam()) setenv("SDL_RENDER_DRIVER", GetParam(), 1);
        else unsetenv("SDL_RENDER_DRIVER");
        std::vector<SpriteSheet> sheets{make("grid", 4, 4, 1, distinct)};
        r = Renderer::createWindow(Atlas::build(sheets), {"render test", false});
        grid = *r->atlas().findFrame("grid");
        r->clear({0, 0, 0, 1});
    }
    // Window events (resizes) reach the renderer when they are pumped.
    void pumpFor(int ms) {
        const Uint32 end = SDL_GetTicks() + ms;
        while (SDL_GetTicks() < end) {
            SDL_PumpEvents();
            SDL_Delay(5);
        }
    }
    // The renderer keeps its window to itself; each test has opened one more, so take the newest.
    static SDL_Window* newestWindow() {
        SDL_Window* found = nullptr;
        for (Uint32 id = 1; id < 256; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) found = w;
        return found;
    }
    Rgba8 block(int bx, int by) { return r->readPixel(84 + 8 * bx + 4, 84 + 8 * by + 4); }

    static PrivateXvfb* xvfb_;
    std::unique_ptr<Renderer> r;
    FrameId grid = 0;
};
PrivateXvfb* WindowRenderer::xvfb_ = nullptr;

TEST_P(WindowRenderer, DrawsWithSoftwareWhereOpenGlRunsOnTheCpuUnlessToldOtherwise) {
    EXPECT_STREQ(r->driver(), *GetParam() ? GetParam() : "software");
}

TEST_P(WindowRenderer, DrawsTheSamePixelsAsTheOffScreenTarget) {
    EXPECT_FALSE(r->headless());
    r->drawSprite(grid, {100, 100}, {32, 32});
    r->drawSprite(grid, {300, 100}, {32, 32}, 0, true, false);
    r->drawSprite(grid, {100, 300}, {32, 32}, 90);
    r->drawSprite(grid, {300, 300}, {32, 32}, 0, false, false, {1, 1, 1, 0.5f}, true);
    r->fillRect({0, 500, 540, 10}, {0, 1, 0, 1}, Blend::Additive);
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            EXPECT_EQ(block(bx, by), distinct(0, bx, by)) << bx << "," << by;
            EXPECT_EQ(r->readPixel(284 + 8 * bx + 4, 84 + 8 * by + 4), distinct(0, 3 - bx, by)) << bx << "," << by;
            EXPECT_EQ(r->readPixel(84 + 8 * bx + 4, 284 + 8 * by + 4), distinct(0, by, 3 - bx)) << bx << "," << by;
            const Rgba8 flash = r->readPixel(284 + 8 * bx + 4, 284 + 8 * by + 4);
            EXPECT_NEAR(flash.r, 128, 1);
            EXPECT_EQ(flash.r, flash.b);
        }
    EXPECT_EQ(r->readPixel(270, 505), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(r->readPixel(270, 511), (Rgba8{0, 0, 0, 255}));
}

// The frame's drawing, the canvas's painting with it, runs on the software renderer's present
// thread, and at once on the GL one's calling thread; either way the frame that asked for the canvas shows
// it, read back before or after the present, and later frames keep it without painting again.
TEST_P(WindowRenderer, TheCanvasShowsInTheFrameThatPaintsItAndComesBackLater) {
    testing_sheets::PicturePainter painter(0xff0000ffu);
    painter.set(0, 0, 50, 50, 0xffff0000u);
    std::thread::id paintedOn;
    struct Spy final : CanvasPainter {
        testing_sheets::PicturePainter& inner;
        std::thread::id& on;
        Spy(testing_sheets::PicturePainter& p, std::thread::id& t) : inner(p), on(t) {}
        void paint(uint32_t* argb) override {
            on = std::this_thread::get_id();
            inner.paint(argb);
        }
    } spy(painter, paintedOn);
    ASSERT_TRUE(r->paintCanvas(spy));
    r->drawCanvas({0, 0, 0, 1});
    r->fillRect({100, 0, 10, 10}, {0, 1, 0, 1});
    EXPECT_EQ(painter.paints, *GetParam() ? 1 : 0) << "at once, or when the present runs the frame";
    r->present();
    r->waitPresented();
    ASSERT_EQ(painter.paints, 1);
    EXPECT_EQ(paintedOn != std::this_thread::get_id(), !*GetParam()) << "on the present thread for software";
    for (int frame = 0; frame < 3; ++frame) {
        r->clear({0, 0, 0, 1});
        r->drawCanvas({0, 0, 0, 1});
        EXPECT_EQ(r->readPixel(25, 25), (Rgba8{255, 0, 0, 255})) << frame;
        EXPECT_EQ(r->readPixel(300, 300), (Rgba8{0, 0, 255, 255})) << frame;
        EXPECT_EQ(r->readPixel(105, 5), (Rgba8{0, 0, 255, 255})) << frame << ": the last frame's draws are gone";
        r->present();
    }
    painter.set(0, 0, 50, 50, 0xff00ff00u);  // read back before its present: painted there and then
    ASSERT_TRUE(r->paintCanvas(painter));
    r->drawCanvas({0, 0, 0, 1});
    EXPECT_EQ(r->readPixel(25, 25), (Rgba8{0, 255, 0, 255}));
    r->present();
    EXPECT_EQ(painter.paints, 2);
}

// A frame drawing more text blocks than the cache keeps drops blocks it drew earlier: what was
// recorded with them has gone through SDL by then.
TEST_P(WindowRenderer, TextTheCacheDropsWithinAFrameIsStillDrawn) {
    testing_sheets::PicturePainter painter(0xff0000ffu);
    ASSERT_TRUE(r->paintCanvas(painter));
    r->drawCanvas({0, 0, 0, 1});
    TextStyle style;
    style.size = 12;
    for (int i = 0; i < 300; ++i)
        r->drawText(std::to_string(i), {float(i % 20) * 25, 600.0f + float(i / 20) * 16}, style);
    int ink = 0;  // the first block, "0", white on blue
    for (int y = 600; y < 616; ++y)
        for (int x = 0; x < 12; ++x) ink += r->readPixel(x, y).r > 128;
    EXPECT_GT(ink, 3);
    EXPECT_EQ(r->readPixel(300, 300), (Rgba8{0, 0, 255, 255}));
    r->present();
}

// Frames handed to the present thread back to back, through a resize and a minimise (its window
// surface made anew between presents), and the renderer gone with one under way.
TEST_P(WindowRenderer, PresentsBackToBackThroughResizesAndClosesWithAPresentUnderWay) {
    testing_sheets::PicturePainter painter(0xff204060u);
    SDL_Window* window = newestWindow();
    ASSERT_NE(window, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 5 == 0) {
            ASSERT_TRUE(r->paintCanvas(painter));
        }
        if (frame == 10 || frame == 20) {
            r->waitPresented();  // SDL is the caller's again
            if (frame == 10) SDL_SetWindowSize(window, 1080, 960);
            else SDL_MinimizeWindow(window);
            pumpFor(200);
            r->sizeChanged();
        }
        r->drawCanvas({0, 0, 0, 1});
        r->drawSprite(grid, {float(10 * frame), 100}, {32, 32});
        r->present();
    }
    EXPECT_EQ(r->windowToLogical({280, 20}), (Vec2{10, 20})) << "letterboxed in the wider window";
    r->drawCanvas({0, 0, 0, 1});
    EXPECT_EQ(r->readPixel(400, 400), (Rgba8{0x20, 0x40, 0x60, 255}));
    r->present();
    r.reset();
    EXPECT_EQ(painter.paints, 6);
}

TEST_P(WindowRenderer, LetterboxesAWideWindowAndMapsPointsBack) {
    EXPECT_EQ(r->windowToLogical({10, 20}), (Vec2{10, 20}));
    SDL_Window* window = newestWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1080, 960);  // 9:8: bars of 270 px left and right
    pumpFor(300);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_EQ(w, 1080) << "the X server did not resize the window";
    EXPECT_EQ(r->windowToLogical({270, 0}), (Vec2{0, 0}));
    EXPECT_EQ(r->windowToLogical({280, 35}), (Vec2{10, 35}));

    r->clear({0, 0, 0, 1});
    r->fillRect({0, 0, 540, 960}, {1, 0, 0, 1});
    EXPECT_EQ(r->readPixel(0, 0), (Rgba8{255, 0, 0, 255}));

    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                        (std::string("render_window_test_") + GetParam() + ".png");
    r->saveScreenshot(path);
    detail::SdlPtr<SDL_Surface> img(IMG_Load(path.c_str()));
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_EQ(img->w, Renderer::kLogicalWidth);  // the game area, not the bars
    EXPECT_EQ(img->h, Renderer::kLogicalHeight);
    std::filesystem::remove(path);
}

// Full screen covers the display and back restores the window; the centre of the window maps
// onto the centre of the game in both.
TEST_P(WindowRenderer, TogglesDesktopFullscreen) {
    SDL_Window* window = newestWindow();
    ASSERT_NE(window, nullptr);
    auto centreMapsToCentre = [&](int wantW, int wantH) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, wantW);
        EXPECT_EQ(h, wantH);
        r->sizeChanged();
        Vec2 c = r->windowToLogical({w / 2.0f, h / 2.0f});
        EXPECT_NEAR(c.x, Renderer::kLogicalWidth / 2, 1);
        EXPECT_NEAR(c.y, Renderer::kLogicalHeight / 2, 1);
    };
    EXPECT_FALSE(r->fullscreen());
    r->toggleFullscreen();
    pumpFor(300);
    EXPECT_TRUE(r->fullscreen());
    centreMapsToCentre(1280, 1024);
    r->toggleFullscreen();
    pumpFor(300);
    EXPECT_FALSE(r->fullscreen());
    centreMapsToCentre(Renderer::kLogicalWidth, Renderer::kLogicalHeight);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowRenderer, testing::Values("", "opengl"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(*p.param ? p.param : "chosen");
                         });

}  // namespace
}  // namespace sf
