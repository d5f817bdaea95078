#include "alloccounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BENCH_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNT_ALLOCATIONS
#if defined(__GLIBC__) || defined(__linux__)
#define BENCH_COUNT_ALLOCATIONS 1
#else
#define BENCH_COUNT_ALLOCATIONS 0
#endif
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
}

#if BENCH_COUNT_ALLOCATIONS
// glibc's own allocator under its internal names. The definitions below sit in the program, so the
// dynamic linker binds every library's malloc, calloc and realloc to them; free stays glibc's.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);

void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}
#endif

namespace benchsupport {

bool allocationsCounted()
{
    return BENCH_COUNT_ALLOCATIONS != 0;
}

uint64_t allocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

} // namespace benchsupport
