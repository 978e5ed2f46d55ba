#include "platform/storage/shared_text.h"

#include <map>
#include <mutex>

namespace sf {

// Shipped content holds a few hundred distinct texts; past this many, content read in a loop
// (a fuzzer, a tool) gets copies rather than growing the table without end.
constexpr size_t kMaxInterned = 16384;

SharedText internedText(std::string_view s) {
    // Never destroyed: whatever runs while statics are torn down at exit may still ask.
    static auto* const lock = new std::mutex;
    static auto* const texts = new std::map<std::string, SharedText, std::less<>>;
    std::lock_guard hold(*lock);
    auto it = texts->find(s);
    if (it != texts->end()) return it->second;
    SharedText made{std::string(s)};
    if (texts->size() < kMaxInterned) texts->emplace(std::string(s), made);
    return made;
}

}  // namespace sf
