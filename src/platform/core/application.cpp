#include "platform/core/application.h"

#include "platform/core/log.h"

namespace sf::app {
namespace {
bool g_quit = false;
std::function<void(const std::string&)> g_opener;
std::function<double()> g_clock;
}  // namespace

void quit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void cancelQuit() { g_quit = false; }
const char* version() { return SF_VERSION; }

void openURL(const std::string& url) {
    log::info("open URL: " + url);
    if (g_opener) g_opener(url);
}
void setUrlOpener(std::function<void(const std::string&)> opener) { g_opener = std::move(opener); }

double timeSinceStartup() { return g_clock ? g_clock() : 0.0; }
void setStartupClock(std::function<double()> clock) { g_clock = std::move(clock); }

}  // namespace sf::app
