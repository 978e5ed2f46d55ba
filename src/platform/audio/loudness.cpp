#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace sf {

double toDb(double a) { return a > 1e-6 ? 20 * std::log10(a) : -120; }
double fromDb(double db) { return std::pow(10.0, db / 20); }

Loudness measureLoudness(std::span<const float> s, int sampleRate, double window) {
    Loudness l;
    if (s.empty()) return l;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    l.peakDb = toDb(peak);
    // A sliding sum of squares over the window; a clip shorter than the window is one stretch.
    const std::size_t n = std::clamp<std::size_t>(std::size_t(window * sampleRate), 1, s.size());
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= n) sum -= double(s[i - n]) * s[i - n];
        if (i + 1 >= n) best = std::max(best, sum);
    }
    l.rmsDb = toDb(std::sqrt(std::max(best, 0.0) / double(n)));
    return l;
}

}  // namespace sf
