#pragma once

// Counts the heap allocations (operator new) the test program makes on this thread while one is alive.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long long Count() const;
};
