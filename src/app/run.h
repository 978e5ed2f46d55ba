#pragma once
#include <stdexcept>

#include "app/options.h"

namespace sf {

// A command line that parsed but asks for something this build cannot do.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The machine will not let the game run: no folder for preferences, memory exhausted, ...
struct EnvironmentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the game as the options say; returns the exit code.
int run(const Options& opts);

}  // namespace sf
