/*
 * Holds the shared list of callback notes, which joined turns into text and empties.
 */
#include "recorder.h"

namespace sf::test {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

std::string joined() {
    std::string s;
    for (auto& e : journal()) s += (s.empty() ? "" : " ") + e;
    journal().clear();
    return s;
}


}  // namespace sf::test
