#pragma once
// Counts heap allocations (malloc, calloc, realloc and everything built on them, operator new
// and Qt's containers included) made on a thread while a Counting scope of that thread is alive.
namespace AllocCounter {
long count();
struct Counting {
    Counting();
    ~Counting();
};
}
