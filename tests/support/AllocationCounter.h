#pragma once
// Heap-allocation counting for the tests that pin "nothing allocates per frame". An
// executable that links tests/support/AllocationCounter.cpp (${ROLL_ALLOCATION_COUNTER} in
// CMake) gets a global operator new that counts every allocation made while counting is on.
namespace rolltest {

// Switches counting on or off for the calling thread; the count is kept across switches
// until reset.
void SetAllocationCounting(bool on);
void ResetAllocationCount();
long AllocationCount();

// The allocations made by `fn`, counted from zero.
template <class F>
long AllocationsOf(F&& fn) {
    ResetAllocationCount();
    SetAllocationCounting(true);
    fn();
    SetAllocationCounting(false);
    return AllocationCount();
}

}  // namespace rolltest
