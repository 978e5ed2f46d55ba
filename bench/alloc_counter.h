#pragma once
// Counts every heap allocation of the benchmark program that includes it (in one source only: it
// replaces the global operator new and delete), so a benchmark can report allocations per frame.
//
// With SF_ALLOC_SITES=FILE in the environment, each allocation inside a CountedFrame also keeps
// its call stack, and writeAllocSites() appends them to FILE under the benchmark's name;
// bench/alloc-sites names the functions and counts each site.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocs{0};

namespace alloc_sites {
constexpr int kMax = 20000, kDepth = 24;
inline void* stacks[kMax][kDepth];
inline int depths[kMax];
inline int count = 0;
inline bool recording = false;
inline const char* file() {
    static const char* f = std::getenv("SF_ALLOC_SITES");
    return f && *f ? f : nullptr;
}
}  // namespace alloc_sites

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replaced pair is malloc/free
void* operator new(std::size_t n) {
    ++g_allocs;
    using namespace alloc_sites;
    if (recording && count < kMax) {
        recording = false;  // backtrace() may allocate the first time it runs
        depths[count] = backtrace(stacks[count], kDepth);
        ++count;
        recording = true;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Counts the allocations made while it lives into `total`.
struct CountedFrame {
    explicit CountedFrame(long& total) : total_(total), before_(g_allocs.load()) {
        alloc_sites::recording = alloc_sites::file() != nullptr;
    }
    ~CountedFrame() {
        alloc_sites::recording = false;
        total_ += g_allocs.load() - before_;
    }
    CountedFrame(const CountedFrame&) = delete;
    CountedFrame& operator=(const CountedFrame&) = delete;

private:
    long& total_;
    long before_;
};

// Appends the stacks kept so far under `name`, one "@ name" line, then a "-" line before each.
inline void writeAllocSites(const char* name) {
    using namespace alloc_sites;
    if (!file()) return;
    if (std::FILE* f = std::fopen(file(), "a")) {
        std::fprintf(f, "@ %s\n", name);
        for (int i = 0; i < count; ++i) {
            std::fprintf(f, "-\n");
            std::fflush(f);
            backtrace_symbols_fd(stacks[i] + 1, depths[i] - 1, fileno(f));
        }
        std::fclose(f);
    }
    count = 0;
}
