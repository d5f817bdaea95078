/*
 * Finds the largest single heap allocation made between construction and destruction of an object,
 * through the address sanitizer's malloc hook when the build has one. Without that sanitizer no
 * hook exists, counted() is false and largest() stays at the zero the constructor sets.
 */
#include "largestallocation.h"

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ALLOCATIONS_SEEN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ALLOCATIONS_SEEN 1
#endif

#ifdef CORVANE_ALLOCATIONS_SEEN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<bool> g_watching { false };
std::atomic<std::size_t> g_largest { 0 };

#ifdef CORVANE_ALLOCATIONS_SEEN
void onAllocation(const volatile void*, std::size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    // If the exchange fails, seen is reloaded with the current maximum, so a smaller size from
    // another thread never replaces a larger one.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

void onFree(const volatile void*)
{
}

bool installHooks()
{
    // The static local installs the hooks once, however many objects or counted() calls ask.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree) != 0;
    return installed;
}
#endif

} // namespace

LargestAllocation::LargestAllocation()
{
#ifdef CORVANE_ALLOCATIONS_SEEN
    installHooks();
#endif
    g_largest = 0;
    g_watching = true;
}

LargestAllocation::~LargestAllocation()
{
    g_watching = false;
}

bool LargestAllocation::counted()
{
#ifdef CORVANE_ALLOCATIONS_SEEN
    return installHooks();
#else
    return false;
#endif
}

std::size_t LargestAllocation::largest() const
{
    return g_largest.load();
}
