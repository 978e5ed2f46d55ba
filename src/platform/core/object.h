#pragma once
// Everything that can die (entities, components) is an Object with a slot in one process-wide
// table. A Ref<T> names it by slot + generation, so a reference to a destroyed object tests
// false instead of dangling. References are never cleared; users test for absence.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sf {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

    // Entities and components take their memory from the size-class free lists, so a destroyed
    // wave's memory serves the next without the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    uint32_t slot_ = 0, gen_ = 0;
};

namespace detail {
Object* lookupObject(uint32_t slot, uint32_t gen);
size_t liveObjectCount();
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : slot_(p ? p->slot() : 0), gen_(p ? p->generation() : 0) {}
    Ref(const T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : slot_(o.slot()), gen_(o.generation()) {}

    T* get() const {
        if (!slot_) return nullptr;
        // The table only holds live objects; a Ref is only ever made from a T.
        return static_cast<T*>(detail::lookupObject(slot_, gen_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool isNone() const { return slot_ == 0; }  // never set (as opposed to set and since destroyed)
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    uint64_t packed() const { return (uint64_t(gen_) << 32) | slot_; }
    static Ref fromPacked(uint64_t v) { Ref r; r.slot_ = uint32_t(v); r.gen_ = uint32_t(v >> 32); return r; }

private:
    uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace sf
