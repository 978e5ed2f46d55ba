#pragma once
// How loud a clip is: its peak, and the RMS of its loudest short stretch (a whole-clip RMS would
// rate a short blip with a long tail as quiet), both in dBFS.
#include <span>

namespace sf {

struct Loudness {
    double rmsDb = -120, peakDb = -120;
};

constexpr double kLoudnessWindow = 0.05;  // seconds

double toDb(double amplitude);    // -120 for silence
double fromDb(double db);
Loudness measureLoudness(std::span<const float> samples, int sampleRate, double window = kLoudnessWindow);

}  // namespace sf
