// The allocator of this program is glibc's, reached through its own entry points; the program's
// malloc family only counts on the way.
#include "AllocCounter.h"
#include <atomic>
#include <cstddef>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
}

namespace {
std::atomic<bool> g_on{false};
std::atomic<long> g_count{0};
inline void note()
{
    if (g_on.load(std::memory_order_relaxed))
        g_count.fetch_add(1, std::memory_order_relaxed);
}
}

extern "C" {
void *malloc(size_t n)
{
    note();
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size)
{
    note();
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n)
{
    note();
    return __libc_realloc(p, n);
}
}

namespace AllocCounter {
long count() { return g_count.load(); }
Counting::Counting() { g_on = true; }
Counting::~Counting() { g_on = false; }
}
