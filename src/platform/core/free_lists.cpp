#include "platform/core/free_lists.h"

#include <algorithm>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SF_ASAN 1
#endif
#endif
#ifdef SF_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace sf::freelists {

namespace {

constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = 512;  // blocks up to 16 KiB: the tag lists of a bullet storm too
constexpr std::size_t kFirstRun = 4096;
constexpr unsigned kMaxDoublings = 4;  // runs grow to 64 KiB

// Raw pointers and counts, no destructor: a list stays usable while statics are torn down.
struct Class {
    void* head;
    unsigned runs;
};
thread_local Class g_classes[kClasses] = {};

// Every run ever taken, from any thread, chained through a header at its start: the runs stay
// held where a leak checker looks, and not only through links inside freed blocks.
struct RunHeader {
    RunHeader* next;
};
constexpr std::size_t kHeaderBytes = alignof(std::max_align_t);
static_assert(sizeof(RunHeader) <= kHeaderBytes);
std::atomic<RunHeader*> g_runs{nullptr};

// Runs are carved from one block reserved with the first of them, at start-up, so that a class
// reaching a new peak in play takes no room from the heap. Only the pages that runs use become
// resident. Once the block is used up, runs come from the heap.
constexpr std::size_t kReserveBytes = std::size_t(8) << 20;
std::atomic<std::size_t> g_reserveUsed{0};

void* reservedRoom(std::size_t bytes) {
    static char* const reserve = static_cast<char*>(::operator new(kReserveBytes));
    const std::size_t at = g_reserveUsed.fetch_add(bytes, std::memory_order_relaxed);
    return at + bytes <= kReserveBytes ? reserve + at : nullptr;
}

char* newRun(std::size_t bytes) {
    void* room = reservedRoom(kHeaderBytes + bytes);  // a multiple of the header's alignment
    auto* h = static_cast<RunHeader*>(room ? room : ::operator new(kHeaderBytes + bytes));
    h->next = g_runs.load(std::memory_order_relaxed);
    while (!g_runs.compare_exchange_weak(h->next, h, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return reinterpret_cast<char*>(h) + kHeaderBytes;
}

std::size_t classOf(std::size_t size) { return size ? (size - 1) / kGranule : 0; }

// A freed block is poisoned for the address sanitizer, so a dangling pointer into it is still
// caught; only its link is read, and only while it is taken.
void push(Class& c, void* p, std::size_t bytes) {
    *static_cast<void**>(p) = c.head;
    c.head = p;
#ifdef SF_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)bytes;
#endif
}

void* pop(Class& c, std::size_t bytes) {
    void* p = c.head;
#ifdef SF_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)bytes;
#endif
    c.head = *static_cast<void**>(p);
    return p;
}

}  // namespace

void* take(std::size_t size) {
    const std::size_t k = classOf(size);
    if (k >= kClasses) return ::operator new(size);
    Class& c = g_classes[k];
    const std::size_t bytes = (k + 1) * kGranule;
    if (!c.head) {
        const std::size_t count = std::max<std::size_t>(1, (kFirstRun << std::min(c.runs, kMaxDoublings)) / bytes);
        char* run = newRun(count * bytes);
        ++c.runs;
        for (std::size_t i = count; i-- > 0;) push(c, run + i * bytes, bytes);
    }
    return pop(c, bytes);
}

void give(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t k = classOf(size);
    if (k >= kClasses) {
        ::operator delete(p);
        return;
    }
    push(g_classes[k], p, (k + 1) * kGranule);
}

}  // namespace sf::freelists
