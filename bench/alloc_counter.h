#pragma once
// Counts every heap allocation of the benchmark program that includes it (in one source only: it
// replaces the global operator new and delete), so a benchmark can report allocations per frame.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocs{0};

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replaced pair is malloc/free
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
