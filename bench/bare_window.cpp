// The floor for a windowed frame: a 540x960 window whose renderer (same flags as the game's)
// only clears and presents. Prints what the game prints, so bench/window-vs-bare compares them.
// usage: bench_bare_window SECONDS [FPS] [software]
//   FPS 0 or absent: as fast as presenting allows; "software": SDL's software renderer straight
//   into the window, as the game draws where OpenGL runs on the CPU
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    const double fps = argc > 2 ? std::atof(argv[2]) : 0;
    const bool software = argc > 3 && std::strcmp(argv[3], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    const Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, flags) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(r, 540, 960);
    auto since = [&](clock::time_point t) { return std::chrono::duration<double>(clock::now() - t).count(); };
    long long frames = 0;
    auto next = clock::now();
    bool quit = false;
    while (!quit && since(start) < seconds) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(r, 5, 5, 15, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (++frames == 1) std::fprintf(stderr, "[info] first frame presented after %.1f ms\n", since(start) * 1000);
        if (fps > 0) {
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    std::fprintf(stderr, "bench_bare_window: ran %lld frames in %.2f s\n", frames, since(start));
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
