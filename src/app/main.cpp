// swarmfront: exit 0 on success, 2 on bad usage, 3 on a content error (message on stderr).
#include <cstdio>
#include <exception>

#include "app/options.h"
#include "app/run.h"
#include "platform/core/registry.h"

int main(int argc, char** argv) {
    sf::Options opts;
    int early = sf::parseOptions(argc, argv, opts);
    if (early >= 0) return early;
    try {
        return sf::run(opts);
    } catch (const sf::ContentError& e) {
        std::fprintf(stderr, "swarmfront: content error: %s\n", e.what());
        return 3;
    } catch (const sf::UsageError& e) {
        std::fprintf(stderr, "swarmfront: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swarmfront: %s\n", e.what());
        return 1;
    }
}
