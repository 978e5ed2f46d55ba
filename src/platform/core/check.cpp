/*
 * Formats a failed check with its condition and place, then logs it and returns under NDEBUG, or
 * prints it to stderr and aborts otherwise.
 */
#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "platform/core/log.h"

namespace sf::detail {

void checkFailed(const char* cond, const char* msg, const char* file, int line) {
    const std::string text = fmt::format("check failed: {} ({}) at {}:{}", msg, cond, file, line);
#ifdef NDEBUG
    log::error(text);
#else
    std::fprintf(stderr, "%s\n", text.c_str());  // even when the log is quiet
    std::abort();
#endif
}

}  // namespace sf::detail
