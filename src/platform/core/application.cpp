/*
 * Holds process-wide state that the host and the game share: a quit flag and three replaceable
 * callbacks for opening addresses, probing the network and reading the clock. Each callback may be
 * empty, and its caller then falls back to refusing, scanning the network interfaces or returning
 * 0. openURL passes text to the opener only after isWebAddress has accepted it.
 */
#include "platform/core/application.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace sf::app {
namespace {
bool g_quit = false;
std::function<void(const std::string&)> g_opener;
std::function<bool()> g_reachability;
std::function<double()> g_clock;

// The size test comes first because std::equal reads prefix.size() characters of s.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const unsigned f = i->ifa_flags;
        // ifa_addr may be null for an interface without an address; such an entry does not count.
        up = i->ifa_addr && (f & IFF_UP) && (f & IFF_RUNNING) && !(f & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}
}  // namespace

void quit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void cancelQuit() { g_quit = false; }
const char* version() { return SF_VERSION; }

bool isWebAddress(const std::string& url) {
    // A host must follow the scheme; blanks and control characters would let the opener read the
    // text as something else.
    const size_t rest = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0 || url.size() == rest || url[rest] == '/') return false;
    // Without the unsigned cast, UTF-8 bytes would be negative where char is signed and count as
    // blanks.
    return std::none_of(url.begin(), url.end(), [](char c) { return (unsigned char)c <= ' ' || c == 0x7f; });
}

bool openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        std::string shown = url;  // one log line, whatever the text holds
        std::replace_if(shown.begin(), shown.end(), [](char c) { return (unsigned char)c < ' ' || c == 0x7f; }, '?');
        log::info("refused to open URL (not an http or https address): " + shown);
        return false;
    }
    log::info("open URL: " + url);
    // The address has been logged by now even if there is no opener to take it.
    if (!g_opener) return false;
    g_opener(url);
    return true;
}
void setUrlOpener(std::function<void(const std::string&)> opener) { g_opener = std::move(opener); }

bool internetReachable() { return g_reachability ? g_reachability() : anyInterfaceUp(); }
void setReachability(std::function<bool()> probe) { g_reachability = std::move(probe); }

double timeSinceStartup() { return g_clock ? g_clock() : 0.0; }
void setStartupClock(std::function<double()> clock) { g_clock = std::move(clock); }

}  // namespace sf::app
