#pragma once
// The largest single heap allocation the process makes while an object of this class lives, for
// tests that show a crafted file costs no memory. Only a build with the address sanitizer sees
// the allocations (through its allocator's hooks): elsewhere counted() is false and the test
// skips that check.

#include <cstddef>

class LargestAllocation
{
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static bool counted();
    // The largest block asked for since construction, in bytes.
    std::size_t largest() const;
};
