#include "platform/core/object.h"

#include "platform/core/free_lists.h"

namespace sf {
namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 0;
};
struct Table {
    // Room for a busy stage's entities and components from the start: play seldom regrows it.
    static constexpr size_t kRoom = 16384;
    Table() {
        slots.reserve(kRoom);
        free.reserve(kRoom);
    }
    std::vector<Slot> slots{Slot{}};  // slot 0 means "none"
    std::vector<uint32_t> free;
    size_t live = 0;
};
// Never destroyed: an object may outlive the statics of this file (one owned by another static
// is destroyed at exit in whatever order the statics die), and its destructor still needs the table.
Table& table() {
    static Table& t = *new Table;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = uint32_t(t.slots.size());
        t.slots.push_back({});
        // Room for every slot to come back, so deaths never grow the list.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    Slot& s = t.slots[slot_];
    gen_ = ++s.gen;
    s.obj = this;
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    t.slots[slot_].obj = nullptr;
    t.free.push_back(slot_);
    --t.live;
}

void* Object::operator new(std::size_t size) { return freelists::take(size); }

void Object::operator delete(void* p, std::size_t size) noexcept { freelists::give(p, size); }

namespace detail {
Object* lookupObject(uint32_t slot, uint32_t gen) {
    Table& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.gen == gen ? s.obj : nullptr;
}
size_t liveObjectCount() { return table().live; }
}  // namespace detail
}  // namespace sf
