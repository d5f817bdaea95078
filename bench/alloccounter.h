#pragma once
// Counts the heap allocations of the whole process (malloc, calloc, realloc and, through them,
// operator new and Qt's containers), so a benchmark can report allocations per step.
// The count is only kept in an optimised build without sanitizers: a sanitizer brings its own
// allocator, which the counter must not stand in front of. allocationsCounted() tells which build this is.

#include <cstdint>

namespace benchsupport {

bool allocationsCounted();
uint64_t allocationCount();

} // namespace benchsupport
