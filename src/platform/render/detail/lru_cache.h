#pragma once
// A map bounded to `capacity` entries that drops the least recently used one (internal to
// render/). Looks up by View, a cheap non-owning form of Key, so a hit allocates nothing.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace sf::detail {

template <class Key, class Value, class View = Key, class Hash = std::hash<View>>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The cached value, now the most recently used; nullptr on a miss.
    Value* find(const View& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    // Stores (or replaces) an entry as the most recently used, evicting beyond capacity.
    Value& insert(Key key, Value value) {
        if (auto it = index_.find(View(key)); it != index_.end()) {
            auto node = it->second;
            index_.erase(it);
            entries_.erase(node);
        }
        entries_.emplace_front(std::move(key), std::move(value));
        // The index keys view into the list nodes, which never move.
        index_.emplace(View(entries_.front().first), entries_.begin());
        while (entries_.size() > capacity_) {
            index_.erase(View(entries_.back().first));
            entries_.pop_back();
        }
        return entries_.front().second;
    }

    size_t size() const { return entries_.size(); }

private:
    using Entries = std::list<std::pair<Key, Value>>;
    size_t capacity_;
    Entries entries_;
    std::unordered_map<View, typename Entries::iterator, Hash> index_;
};

}  // namespace sf::detail
