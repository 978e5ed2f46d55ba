/*
 * Keeps the pool of touching pairs and the buffered events about them. Each pair is linked from
 * both of its colliders, so either side can find and end it. addPair and removePair only maintain
 * these links; events are pushed separately, as endContacts does.
 */
#include <algorithm>
#include <utility>

#include "platform/physics/trigger_world_impl.h"

namespace sf {

// Copies handles and user data as they are now, so it must run before the slot's generation
// changes.
ContactSide TriggerWorld::Impl::side(uint32_t slot) const {
    const Collider& c = colliders[slot];
    uint32_t body = hot[slot].body;
    const Body& b = bodies[body];
    return {ColliderId{slot, c.generation}, BodyId{body, b.generation}, c.userData, b.userData};
}

void TriggerWorld::Impl::pushEvent(ContactEvent::Type type, const Pair& p) {
    events.push_back({type, side(p.a), side(p.b)});
}

// Sorts only the events from this index on; earlier ones keep their place.
void TriggerWorld::Impl::sortEventsFrom(size_t first) {
    // Pool and bucket order depend on history; collider ids give callers a stable order.
    std::sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
              [](const ContactEvent& x, const ContactEvent& y) {
                  if (x.a.collider != y.a.collider) return x.a.collider < y.a.collider;
                  return x.b.collider < y.b.collider;
              });
}

void TriggerWorld::Impl::addPair(uint32_t a, uint32_t b, uint64_t seen) {
    // The smaller slot goes first, which gives events their a-before-b order.
    if (b < a) std::swap(a, b);
    uint32_t index;
    if (!freePairs.empty()) {
        index = takeFree(freePairs);
    } else {
        index = static_cast<uint32_t>(pairs.size());
        pairs.emplace_back();
    }
    pairs[index] = Pair{a, b, seen};
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
        // A collider in a crowd keeps four times the room it outgrew: it regrows seldom.
        auto& links = colliders[self].links;
        // A full list of 4 grows to 16, then to 64.
        if (links.size() == links.capacity()) links.reserve(4 * std::max<size_t>(links.capacity(), 4));
        links.push_back({other, index});
        hot[self].paired = true;
    }
}

void TriggerWorld::Impl::removePair(uint32_t index) {
    const Pair& p = pairs[index];
    for (uint32_t slot : {p.a, p.b}) {
        auto& links = colliders[slot].links;
        auto it = std::find_if(links.begin(), links.end(),
                               [index](const Link& l) { return l.pair == index; });
        *it = links.back();
        links.pop_back();
        hot[slot].paired = !links.empty();
    }
    freePairs.push_back(index);
}

void TriggerWorld::Impl::endContacts(uint32_t slot) {
    size_t first = events.size();
    auto& links = colliders[slot].links;
    while (!links.empty()) {
        uint32_t index = links.back().pair;
        // The event reads the pair, so it comes before removePair frees the index.
        pushEvent(ContactEvent::Type::Exit, pairs[index]);
        removePair(index);
    }
    sortEventsFrom(first);
}

}  // namespace sf
