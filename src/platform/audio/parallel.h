#pragma once
// Start-up synthesis spreads independent jobs over a few of the machine's cores.
#include <cstddef>
#include <functional>

namespace sf::audio_detail {

// Calls job(0) ... job(n - 1), several at once on worker threads. Every job runs even when one
// throws; afterwards the exception of the lowest failing index is rethrown, so errors do not
// depend on timing.
void parallelFor(std::size_t n, const std::function<void(std::size_t)>& job);

}  // namespace sf::audio_detail
