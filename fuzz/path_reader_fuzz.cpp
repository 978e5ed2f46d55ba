// A path document read by every reading rule, then walked as a flight path would be.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/enemies/flight/path_resource.h"
#include "platform/storage/content_log.h"
#include "platform/tween/path.h"

namespace {

// The same input bytes go through four path readers, once for each of two x values, and the points
// each one yields are built into a path and sampled here. A non-finite length or position aborts,
// which the fuzzer reports as a finding.
void walk(const std::vector<sf::Vec3>& points, sf::PathType type) {
    if (points.empty()) return;
    sf::TweenPath path;
    path.build(points.front(), points, type, 8);
    if (!std::isfinite(path.length())) std::abort();  // points are bounded: lengths stay finite
    // The step is 1/16, exact in float, so this takes 25 samples including 1.25; four lie before
    // the start and four past the end.
    for (float f = -0.25f; f <= 1.25f; f += 0.0625f) {
        sf::Vec3 p = path.positionAt(f);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::setContentLog([](std::string_view) {});
    const sf::TextResource res{"Fuzz/path", std::string(reinterpret_cast<const char*>(data), size)};
    for (float x : {-1.0f, 0.5f}) {
        std::vector<sf::Vec3> entry, dive, bonus, init, boss;
        sf::game::readEntryPath(res, x, sf::Vec2{x, 2}, entry);
        sf::game::readDivePath(res, x, dive);
        // Only the bonus points are walked; init is read but not sampled.
        sf::game::readBonusPath(res, x, bonus, init);
        sf::game::readBossPath(res, boss);
        walk(entry, sf::PathType::CatmullRom);
        walk(dive, sf::PathType::Linear);
        walk(bonus, sf::PathType::CatmullRom);
        walk(boss, sf::PathType::CatmullRom);
    }
    return 0;
}
