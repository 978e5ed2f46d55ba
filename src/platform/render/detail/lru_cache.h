#pragma once
// A map bounded to `capacity` entries that drops the least recently used one (internal to
// render/). Looks up by View, a cheap non-owning form of Key that a Key can be assigned from. The
// entries sit in one array reserved up front, and a new key is written into the room of the one it
// evicts, so neither a hit nor an insert allocates once full: text is drawn every frame and a
// counting score makes a new block each time. The caches are small, so a search of the array
// (by hash first) is as quick as a hash table's nodes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sf::detail {

template <class Key, class Value, class View = Key, class Hash = std::hash<View>>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) { entries_.reserve(capacity_); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The cached value, now the most recently used; nullptr on a miss.
    Value* find(const View& key) {
        Entry* e = lookup(key, Hash{}(key));
        if (!e) return nullptr;
        e->used = ++clock_;
        return &e->value;
    }

    // Stores (or replaces) an entry as the most recently used, evicting beyond capacity.
    Value& insert(const View& key, Value value) {
        const size_t hash = Hash{}(key);
        Entry* e = lookup(key, hash);
        if (!e && entries_.size() < capacity_) {
            entries_.push_back({Key{}, std::move(value), hash, ++clock_});
            entries_.back().key = key;
            return entries_.back().value;
        }
        if (!e) {
            e = &*std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
            e->key = key;
        }
        e->value = std::move(value);  // an evicted value dies here
        e->hash = hash;
        e->used = ++clock_;
        return e->value;
    }

    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
        size_t hash;
        uint64_t used;  // clock_ at the last use
    };
    Entry* lookup(const View& key, size_t hash) {
        for (Entry& e : entries_)
            if (e.hash == hash && View(e.key) == key) return &e;
        return nullptr;
    }
    size_t capacity_;
    uint64_t clock_ = 0;
    std::vector<Entry> entries_;  // never beyond capacity_, so never moved
};

}  // namespace sf::detail
