#pragma once
// Application services the game asks of its host: quitting, its version, opening a web page.
#include <functional>
#include <string>

namespace sf::app {

void quit();
bool quitRequested();
void cancelQuit();  // forgets a request: tests run many sessions in one process
const char* version();
// Hands the address to the host's opener (the desktop's browser); logs it either way.
void openURL(const std::string& url);
void setUrlOpener(std::function<void(const std::string&)> opener);
// Seconds since the application started (real time).
double timeSinceStartup();
void setStartupClock(std::function<double()> clock);

}  // namespace sf::app
