// Any text as an input script: parsed, then handed out over a run's clock.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        sf::InputScript s = sf::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
        size_t handed = 0;
        for (double clock = 0; clock < 4; clock += 1.0 / 60) handed += s.takeDue(clock).size();
        handed += s.takeDue(1e300).size();
        if (handed != s.events().size()) std::abort();
    } catch (const sf::InputScriptError&) {
    }
    return 0;
}
