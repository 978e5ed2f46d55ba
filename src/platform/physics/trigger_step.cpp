#include <algorithm>
#include <cstdint>

#include "platform/physics/shape_overlap.h"
#include "platform/physics/trigger_world_impl.h"

namespace sf {

void TriggerWorld::Impl::integrate(float dt) {
    bool advance = dt > 0;  // also false for NaN
    for (Body& b : bodies) {
        if (!b.alive) continue;
        if (b.movePending) {
            // A requested move replaces this step's velocity: the body lands exactly there.
            b.movePending = false;
            setPose(b, b.movePosition, b.moveAngleDeg);
        } else if (advance && (b.velocity.x != 0 || b.velocity.y != 0)) {
            b.position += b.velocity * dt;
            b.xf.p.Set(b.position.x, b.position.y);
        } else {
            continue;
        }
        b.movedInStep = stepCount;
        markBodyMoved(b);
    }
}

void TriggerWorld::Impl::placeColliders() {
    if (grid.crowded()) {
        grid.grow();
        for (uint32_t slot = 0; slot < hot.size(); ++slot)
            if (hot[slot].placement == Placement::Cells) grid.insert(slot, hot[slot].cells, hot[slot].heard);
    }
    for (uint32_t slot : dirtyColliders) {
        Hot& h = hot[slot];
        if (!h.live) continue;
        updateWorldBox(slot);
        GridCells cells;
        Placement want = TriggerGrid::cover(h.box, cells) ? Placement::Cells : Placement::Overflow;
        // Most steps a mover stays within its cells and the grid is left alone.
        if (want == h.placement && (want == Placement::Overflow || cells == h.cells)) continue;
        unplace(slot);
        h.placement = want;
        if (want == Placement::Cells) {
            h.cells = cells;
            grid.insert(slot, cells, h.heard);
        } else {
            grid.insertOverflow(slot);
        }
    }
}

void TriggerWorld::Impl::findContacts() {
    // Only a pair with a dirty side can have changed. Pairs of two cell-placed colliders are
    // tested once, in the buckets dirty colliders reach; the rest from the dirty side. A pair
    // of two unheard colliders is never tested.
    for (uint32_t slot : dirtyColliders) {
        const Hot& h = hot[slot];
        if (h.placement == Placement::None) continue;  // dead or disabled
        auto consider = [&](uint32_t other) {
            const Hot& o = hot[other];
            if (o.dirty && other < slot) return;  // its own query finds this pair
            if (!b2TestOverlap(h.box, o.box)) return;
            if (o.body == h.body || (!h.trigger && !o.trigger) || (!h.heard && !o.heard)) return;
            testShapes(slot, other);
        };
        if (h.placement == Placement::Cells) {
            grid.mark(h.cells);
            for (uint32_t other : grid.overflow()) consider(other);
        } else {
            // Rare and mostly still: checking everyone is cheaper than covering many cells.
            for (uint32_t other = 0; other < hot.size(); ++other)
                if (other != slot && hot[other].placement != Placement::None) consider(other);
        }
    }
    grid.takeMarked([&](uint32_t index) {
        auto test = [&](uint32_t first, uint32_t second) {
            const Hot& a = hot[first];
            const Hot& b = hot[second];
            if (!(a.dirty || b.dirty) || !b2TestOverlap(a.box, b.box)) return;
            // Overlapping boxes share every cell of their overlap; only the bucket of its lower
            // corner tests them, so a pair costs one shape test however many cells.
            if (grid.bucketOf(std::max(a.cells.x0, b.cells.x0), std::max(a.cells.y0, b.cells.y0)) != index)
                return;
            if (a.body == b.body || (!a.trigger && !b.trigger)) return;
            testShapes(first, second);
        };
        const TriggerGrid::Bucket& bucket = grid.bucket(index);
        for (size_t i = 0; i < bucket.heard.size(); ++i) {
            for (size_t j = i + 1; j < bucket.heard.size(); ++j) test(bucket.heard[i], bucket.heard[j]);
            for (uint32_t other : bucket.unheard) test(bucket.heard[i], other);
        }
    });
}

auto TriggerWorld::Impl::pairOf(uint32_t slot, uint32_t other) -> Pair* {
    // Scan the shorter list; both name the pair if it exists.
    const auto& mine = colliders[slot].links;
    const auto& theirs = colliders[other].links;
    const bool fromMine = mine.size() <= theirs.size();
    const uint32_t wanted = fromMine ? other : slot;
    for (const Link& l : fromMine ? mine : theirs)
        if (l.partner == wanted) return &pairs[l.pair];
    return nullptr;
}

void TriggerWorld::Impl::testShapes(uint32_t slot, uint32_t other) {
    if (!shapesOverlap(colliders[slot].shape(), bodies[hot[slot].body].xf,
                       colliders[other].shape(), bodies[hot[other].body].xf))
        return;
    if (Pair* known = pairOf(slot, other)) {
        known->seen = stepCount;
        return;
    }
    addPair(slot, other, stepCount);
    pushEvent(ContactEvent::Type::Enter, pairs[colliders[slot].links.back().pair]);
}

void TriggerWorld::Impl::dropStaleContacts() {
    for (uint32_t slot : dirtyColliders) {
        if (!hot[slot].paired) continue;  // so also dead and disabled slots
        auto& links = colliders[slot].links;
        for (size_t i = 0; i < links.size();) {
            uint32_t index = links[i].pair;
            if (pairs[index].seen == stepCount) {
                ++i;
                continue;
            }
            pushEvent(ContactEvent::Type::Exit, pairs[index]);
            removePair(index);  // links[i] now holds another pair
        }
    }
}

void TriggerWorld::Impl::adoptContacts(uint32_t slot) {
    const Hot& h = hot[slot];
    auto adopt = [&](uint32_t other) {
        const Hot& o = hot[other];
        if (other == slot || o.heard || o.placement == Placement::None) return;
        if (!b2TestOverlap(h.box, o.box) || o.body == h.body || (!h.trigger && !o.trigger)) return;
        if (pairOf(slot, other)) return;  // met in an earlier bucket
        if (shapesOverlap(colliders[slot].shape(), bodies[h.body].xf, colliders[other].shape(), bodies[o.body].xf))
            addPair(slot, other, stepCount);
    };
    if (h.placement == Placement::Cells) {
        for (int32_t y = h.cells.y0; y <= h.cells.y1; ++y)
            for (int32_t x = h.cells.x0; x <= h.cells.x1; ++x)
                for (uint32_t other : grid.bucket(grid.bucketOf(x, y)).unheard) adopt(other);
        for (uint32_t other : grid.overflow()) adopt(other);
    } else if (h.placement == Placement::Overflow) {
        for (uint32_t other = 0; other < hot.size(); ++other) adopt(other);
    }
}

void TriggerWorld::Impl::dropUnheardContacts(uint32_t slot) {
    auto& links = colliders[slot].links;
    for (size_t i = 0; i < links.size();) {
        if (hot[links[i].partner].heard) ++i;
        else removePair(links[i].pair);  // links[i] now holds another pair
    }
}

}  // namespace sf
