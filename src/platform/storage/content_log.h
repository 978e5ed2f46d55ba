#pragma once
// Where the content layer (preference store, resources, path reading) reports problems, one line
// per message. Lines go to stderr until the app routes them into the game log.
#include <functional>
#include <string_view>

namespace sf {

using ContentLogSink = std::function<void(std::string_view line)>;

// Set once at start-up, before other threads run; an empty sink restores stderr.
void setContentLog(ContentLogSink sink);
void contentLog(std::string_view line);

}  // namespace sf
