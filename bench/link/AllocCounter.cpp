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
thread_local bool t_on = false;   // in the executable's static TLS: reading it allocates nothing
std::atomic<long> g_count{0};
inline void note()
{
    if (t_on)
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
Counting::Counting() { t_on = true; }
Counting::~Counting() { t_on = false; }
}
