// Headless frame cost: clear, N sprites, present, on SDL's software renderer at 540×960.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/render/renderer.h"

namespace {

// Both benchmarks build their renderer and inputs before the timed loop, so an iteration measures
// only drawing calls and present(). BM_HeadlessFrame finds this generated 16×16 sprite in its
// atlas by name; BM_CachedText needs no sprite and starts from an empty atlas.
sf::SpriteSheet ship() {
    sf::SpriteSheet s;
    s.name = "ship";
    s.width = s.height = 16;
    sf::SpriteFrame f;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            f.pixels.push_back((x + y) % 5 ? sf::Rgba8{uint8_t(x * 16), uint8_t(y * 16), 200, 255} : sf::Rgba8{});
    s.anims.push_back({"default", 8, true, {f}});
    return s;
}

// state.range(0): sprites per frame; range(1): 1 to turn and flip every sprite.
void BM_HeadlessFrame(benchmark::State& state) {
    auto r = sf::Renderer::createHeadless(sf::Atlas::build({ship()}));
    const sf::FrameId id = *r->atlas().findFrame("ship");
    const bool turned = state.range(1) != 0;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(0, 540), y(0, 960), a(0, 360);
    struct Placed {
        sf::Vec2 at;
        float angle;
    };
    std::vector<Placed> sprites;
    // The fixed seed repeats the same layout on every run. The turned case draws a third number
    // per sprite, so its positions differ from the unturned case from the second sprite on.
    for (int i = 0; i < state.range(0); ++i) sprites.push_back({{x(rng), y(rng)}, turned ? a(rng) : 0});
    for (auto _ : state) {
        r->clear({0.05f, 0.05f, 0.1f, 1});
        for (const auto& s : sprites) r->drawSprite(id, s.at, {40, 40}, s.angle, turned, false);
        r->present();
    }
    // Items are sprites, not frames: 300 per iteration in both registered cases, so the reported
    // rate is sprites per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrame)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond);

void BM_CachedText(benchmark::State& state) {
    auto r = sf::Renderer::createHeadless(sf::Atlas::build({}));
    sf::TextStyle style;
    style.outline = 2;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) r->drawText("SCORE 001250", {20, 20.0f + 40 * i}, style);
        r->present();
    }
}
BENCHMARK(BM_CachedText)->Unit(benchmark::kMicrosecond);

}  // namespace
