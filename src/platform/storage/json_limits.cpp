/*
 * Walks a JSON tree depth first with an explicit stack, one frame for each list or object open on
 * the way down, so nesting costs heap and not call stack. The positions held in the frames spell
 * out the pointer once the walk goes too deep; a separate function shortens such a pointer for
 * messages.
 */
#include "platform/storage/json_limits.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace sf {

namespace {

void appendToken(std::string& out, const std::string& key) {
    out.push_back('/');
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out.push_back(ch);
    }
}

}  // namespace

std::optional<std::string> tooDeep(const nlohmann::json& root, size_t limit) {
    struct Frame {
        const nlohmann::json* node;
        nlohmann::json::const_iterator next;
        size_t index = 0;  // of `next` within a list
    };
    std::vector<Frame> stack;
    if (root.is_structured()) stack.push_back({&root, root.cbegin()});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->cend()) {
            stack.pop_back();
            if (!stack.empty()) {  // the parent steps past the child just finished
                ++stack.back().next;
                ++stack.back().index;
            }
            continue;
        }
        // An empty container at the limit was popped above and passes. With limit 1, [[5]] stops
        // here with two frames and yields /0/0.
        if (stack.size() > limit) {  // the child at `next` lies limit + 1 levels down
            std::string pointer;
            for (const Frame& f : stack) {
                if (f.node->is_array()) appendToken(pointer, std::to_string(f.index));
                else appendToken(pointer, f.next.key());
            }
            return pointer;
        }
        const nlohmann::json& child = *top.next;
        if (child.is_structured()) {
            // The push may move the frames and leave `top` dangling, hence the restart.
            stack.push_back({&child, child.cbegin()});
            continue;
        }
        ++top.next;
        ++top.index;
    }
    return std::nullopt;
}

std::string shortPointer(const std::string& pointer) {
    constexpr size_t kKeep = 40;  // characters kept at each end, cut where a step begins
    if (pointer.size() <= 3 * kKeep) return pointer;
    // For 100 steps of "/a", 200 characters become 40 + 4 + 40 = 84.
    size_t headEnd = pointer.find('/', kKeep);
    size_t tailStart = pointer.rfind('/', pointer.size() - kKeep);
    return pointer.substr(0, headEnd) + "/..." + pointer.substr(tailStart);
}

}  // namespace sf
