// swarmfront: exit 0 on success, 2 on bad usage, 3 on a content error, 4 when the machine will
// not let it run, 1 on a fault of the game itself; the reason on stderr.
#include <cstdio>
#include <exception>
#include <new>

#include "app/options.h"
#include "app/run.h"
#include "game/components.h"
#include "game/flow/state_readings.h"
#include "platform/core/registry.h"
#include "platform/render/render_error.h"
#include "services/components.h"

int main(int argc, char** argv) {
    sf::Options opts;
    int early = sf::parseOptions(argc, argv, opts);
    if (early >= 0) return early;
    try {
        sf::game::registerGameComponents(sf::Registry::get());
        sf::registerServicesComponents(sf::Registry::get());
        sf::game::addGameStateReadings();
        return sf::run(opts);
    } catch (const sf::ContentError& e) {
        std::fprintf(stderr, "swarmfront: content error: %s\n", e.what());
        return 3;
    } catch (const sf::UsageError& e) {
        std::fprintf(stderr, "swarmfront: %s\n", e.what());
        return 2;
    } catch (const sf::EnvironmentError& e) {
        std::fprintf(stderr, "swarmfront: cannot run: %s\n", e.what());
        return 4;
    } catch (const sf::RenderError& e) {  // no video device, a renderer too small, no font
        std::fprintf(stderr, "swarmfront: cannot run: %s\n", e.what());
        return 4;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "swarmfront: cannot run: out of memory\n");
        return 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swarmfront: internal error: %s\n", e.what());
        return 1;
    }
}
