#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Only the thread that switched counting on is counted: the game's own worker threads (the
// local SDK and ad services answer from theirs) allocate whenever their answers are due.
thread_local bool counting = false;
std::atomic<long> allocations{0};
}  // namespace

namespace rolltest {

void SetAllocationCounting(bool on) { counting = on; }
void ResetAllocationCount() { allocations.store(0, std::memory_order_relaxed); }
long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace rolltest

// The replacements pair malloc with free on purpose; g++ cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
