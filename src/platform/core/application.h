#pragma once
// Application services the game asks of its host: quitting, its version, opening a web page.
#include <functional>
#include <string>

namespace sf::app {

void quit();
bool quitRequested();
void cancelQuit();  // forgets a request: tests run many sessions in one process
const char* version();
// Hands an http or https address to the host's opener (the desktop's browser, never a shell).
// Anything else is refused and logged; false then, and when no opener is set.
bool openURL(const std::string& url);
void setUrlOpener(std::function<void(const std::string&)> opener);
bool isWebAddress(const std::string& url);
// Whether the device has any network connection besides loopback (not whether a host answers).
bool internetReachable();
void setReachability(std::function<bool()> probe);
// Seconds since the application started (real time).
double timeSinceStartup();
void setStartupClock(std::function<double()> clock);

}  // namespace sf::app
