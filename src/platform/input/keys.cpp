#include "platform/input/keys.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sf {

static bool has(const std::vector<SDL_Keycode>& v, SDL_Keycode k) { return std::find(v.begin(), v.end(), k) != v.end(); }

void KeySet::age() {
    pressed_.clear();
    released_.clear();
}

void KeySet::set(SDL_Keycode k, bool down) {
    if (k == SDLK_UNKNOWN || has(held_, k) == down) return;
    if (down) {
        held_.push_back(k);
        pressed_.push_back(k);
    } else {
        std::erase(held_, k);
        released_.push_back(k);
    }
}

void KeySet::releaseAll() {
    released_.insert(released_.end(), held_.begin(), held_.end());
    held_.clear();
}

bool KeySet::held(SDL_Keycode k) const { return has(held_, k); }
bool KeySet::pressed(SDL_Keycode k) const { return has(pressed_, k); }
bool KeySet::released(SDL_Keycode k) const { return has(released_, k); }

SDL_Keycode keyFromName(std::string_view name) {
    char buf[64];  // SDL wants a terminated string; key names are short
    if (name.empty() || name.size() >= sizeof buf) return SDLK_UNKNOWN;
    // SDL compares the name with each of its keys in turn, and behaviours ask for the same few
    // keys every frame: the last few answers are kept.
    struct Known {
        char name[sizeof buf];
        size_t size = 0;
        SDL_Keycode key = SDLK_UNKNOWN;
    };
    thread_local std::array<Known, 16> known;
    thread_local size_t next = 0;
    for (const Known& k : known)
        if (k.size == name.size() && std::memcmp(k.name, name.data(), name.size()) == 0) return k.key;
    std::memcpy(buf, name.data(), name.size());
    buf[name.size()] = 0;
    Known& slot = known[next++ % known.size()];
    std::memcpy(slot.name, buf, name.size() + 1);
    slot.size = name.size();
    slot.key = SDL_GetKeyFromName(buf);
    return slot.key;
}

}  // namespace sf
