#pragma once
// What the benchmarks that show growth share: each runs at 10,000 and at 100,000 QSOs and reports a
// linear fit ("_BigO": time per QSO; "_RMS": how far the two sizes stray from it); with
// --benchmark_repetitions, also the fastest run ("_min"), the figure least disturbed by other work on
// the machine. The time is that of the measured step alone (manual time): what the step returns is
// freed outside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace sky::bench {

template <class B>
B* atBothSizes(B* b) {
  b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Complexity(benchmark::oN);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  return b;
}

// Runs and times the step of one iteration; its result outlives the measured time.
template <class Step>
auto timedStep(benchmark::State& state, Step step) {
  auto start = std::chrono::steady_clock::now();
  auto result = step();
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  state.SetComplexityN(state.range(0));
  return result;
}

}  // namespace sky::bench
