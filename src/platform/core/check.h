#pragma once
// Checks of invariants the engine relies on; a broken one is a bug in the calling code. A debug
// build stops there with the message and the place; a release build logs both and returns from
// the function before anything is changed (SF_CHECK_OR returns the given value).
//   SF_CHECK(!p->isChildOf(this), "an entity cannot become a child of its own subtree");
//   SF_CHECK_OR(it != list.end(), "not among its siblings", 0);

namespace sf::detail {
// Logs "check failed: MSG (COND) at FILE:LINE"; aborts unless NDEBUG.
void checkFailed(const char* cond, const char* msg, const char* file, int line);
}  // namespace sf::detail

#define SF_CHECK_OR(cond, msg, value)                                         \
    do {                                                                      \
        if (!(cond)) {                                                        \
            ::sf::detail::checkFailed(#cond, msg, __FILE__, __LINE__);        \
            return value;                                                     \
        }                                                                     \
    } while (0)

#define SF_CHECK(cond, msg) SF_CHECK_OR(cond, msg, )
