/*
 * Stores any small callable in a fixed buffer and reaches it through a table of plain functions,
 * one constant table for each stored type. Copying, moving, calling and destroying all go through
 * that table. A null table pointer means the buffer holds no object, so whatever fills or destroys
 * the buffer must update the pointer with it.
 */
#pragma once
// A copyable callable stored inline (no heap), for tween callbacks that are set every frame in
// steady play. A capture that does not fit is a compile error, not a silent allocation.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sf {

template <class Sig>
class Callback;

template <class R, class... A>
class Callback<R(A...)> {
public:
    static constexpr std::size_t kCapacity = 4 * sizeof(void*);

    Callback() = default;
    Callback(std::nullptr_t) {}

    // Callback itself is excluded, or copying a non-const Callback would choose this constructor
    // and try to wrap it.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, A...>)
    Callback(F&& f) {  // NOLINT: implicit like std::function
        using T = std::remove_cvref_t<F>;
        static_assert(sizeof(T) <= kCapacity, "capture too large for an inline callback (4 pointers)");
        static_assert(alignof(T) <= alignof(void*), "over-aligned capture");
        // Moving a Callback is noexcept and runs this move, so a throwing one would end the
        // program.
        static_assert(std::is_nothrow_move_constructible_v<T>, "callback must be nothrow-movable");
        static_assert(std::is_copy_constructible_v<T>, "callback must be copyable");
        ::new (static_cast<void*>(buf_)) T(std::forward<F>(f));
        ops_ = &opsFor<T>;
    }

    Callback(const Callback& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    Callback(Callback&& o) noexcept : ops_(o.ops_) {
        if (ops_) { ops_->move(buf_, o.buf_); o.reset(); }
    }
    Callback& operator=(const Callback& o) {
        if (this != &o) { reset(); ops_ = o.ops_; if (ops_) ops_->copy(buf_, o.buf_); }
        return *this;
    }
    Callback& operator=(Callback&& o) noexcept {
        // The source ends up empty, its moved-from callable destroyed. The self test matters
        // because reset would destroy the very object about to be moved.
        if (this != &o) { reset(); ops_ = o.ops_; if (ops_) { ops_->move(buf_, o.buf_); o.reset(); } }
        return *this;
    }
    ~Callback() { reset(); }

    void reset() {
        if (ops_) { ops_->destroy(buf_); ops_ = nullptr; }
    }
    explicit operator bool() const { return ops_ != nullptr; }
    // Test for emptiness first: an empty callback has no table to call through. The cast lets a
    // const Callback run a callable that changes its own captures.
    R operator()(A... a) const { return ops_->call(const_cast<unsigned char*>(buf_), std::forward<A>(a)...); }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    template <class T>
    static constexpr Ops opsFor{
        [](void* p, A&&... a) -> R { return (*static_cast<T*>(p))(std::forward<A>(a)...); },
        [](void* d, const void* s) { ::new (d) T(*static_cast<const T*>(s)); },
        [](void* d, void* s) { ::new (d) T(std::move(*static_cast<T*>(s))); },
        [](void* p) { static_cast<T*>(p)->~T(); },
    };

    const Ops* ops_ = nullptr;  // first: testing a callback for emptiness reads one word
    alignas(void*) unsigned char buf_[kCapacity];
};

}  // namespace sf
