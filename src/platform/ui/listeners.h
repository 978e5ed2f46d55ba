#pragma once
// Calls code listeners in order. A listener may add more; those wait for the next event.
#include <functional>
#include <vector>

namespace sf {

template <class... A>
void callListeners(const std::vector<std::function<void(A...)>>& list, A... args) {
    for (size_t i = 0, n = list.size(); i < n; ++i) list[i](args...);
}

}  // namespace sf
