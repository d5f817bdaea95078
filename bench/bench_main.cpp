#include <benchmark/benchmark.h>

// Benchmarks are added in their own files next to this one; this file keeps the target buildable.
static void BM_Nothing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_Nothing);
