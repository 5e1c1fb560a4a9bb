#pragma once
// Counts heap allocations (malloc, calloc, realloc and everything built on them, operator new
// and Qt's containers included) while a Counting scope is alive.
namespace AllocCounter {
long count();
struct Counting {
    Counting();
    ~Counting();
};
}
