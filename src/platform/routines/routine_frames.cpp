// Coroutine frames of routines, recycled per size class. A freed frame holds the link to the next
// free one of its class; frames larger than the biggest class go straight to the heap. An empty
// class takes a block of frames at once, so a crowd of new routines seldom reaches the heap.
#include <algorithm>
#include <new>

#include "platform/routines/routine.h"

namespace sf {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kBlockBytes = 4096;

// Per thread, so worlds on different threads never share a list. Never given back: a class holds
// no more frames than the most routines of its size ever alive at once, and a list with no
// destructor stays usable while statics are torn down.
thread_local void* g_free[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (!g_free[c]) {
        const std::size_t bytes = (c + 1) * kGranule;
        const std::size_t count = std::max<std::size_t>(1, kBlockBytes / bytes);
        auto* block = static_cast<char*>(::operator new(count * bytes));
        for (std::size_t i = count; i-- > 0;) {
            *reinterpret_cast<void**>(block + i * bytes) = g_free[c];
            g_free[c] = block + i * bytes;
        }
    }
    void* p = g_free[c];
    g_free[c] = *static_cast<void**>(p);
    return p;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = g_free[c];
    g_free[c] = frame;
}

}  // namespace sf
