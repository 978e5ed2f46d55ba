#pragma once
#include <stdexcept>

namespace sf {

// A drawing-system failure (no video device, missing font, unwritable screenshot); the message
// says what and where.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sf
