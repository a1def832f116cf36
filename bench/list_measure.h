#pragma once
// Repeated timing of one step of a list benchmark: the median and the range of its runs, the heap peak
// of one run (counted by heap_count.h, which the benchmark's main file includes) and the ratio to a
// plain scan of the same text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "measure.h"

namespace sky::bench {

// Where a benchmark leaves a value made from its results, so the timed work is not optimised away.
inline volatile size_t kept = 0;

// The yardstick: finds every line end of the text, as any reader of it must.
inline size_t plainScan(std::string_view text) {
  size_t lines = 0;
  for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.end() - p)));
       ++p)
    ++lines;
  return lines;
}

struct stepTimes {
  double median = 0, least = 0, most = 0;  // wall-clock seconds
  double cpu = 0;                          // median processor seconds: less disturbed on a shared machine
};

// Runs `step` `runs` times; the heap peak is that of the runs above what was held before them.
template <class Step>
stepTimes timeStep(int runs, Step step, uint64_t* heapPeakAbove = nullptr) {
  std::vector<double> seconds, cpu;
  uint64_t before = heapNow();
  heap_count::heapMost.store(before);
  for (int i = 0; i < runs; ++i) {
    double cpuStart = cpuSeconds();
    Stopwatch watch;
    step();
    seconds.push_back(watch.seconds());
    cpu.push_back(cpuSeconds() - cpuStart);
  }
  if (heapPeakAbove) *heapPeakAbove = heapPeak() - before;
  std::sort(seconds.begin(), seconds.end());
  std::sort(cpu.begin(), cpu.end());
  return {seconds[seconds.size() / 2], seconds.front(), seconds.back(), cpu[cpu.size() / 2]};
}

inline void printStep(const char* name, const stepTimes& t, double scan, uint64_t heap, uint64_t bytes) {
  std::printf("%-28s median %7.3f s (min %.3f, max %.3f; cpu %.3f s) = x%5.0f of scan | heap peak %6.1f MiB"
              " = %5.1f B/B\n",
              name, t.median, t.least, t.most, t.cpu, t.median / scan, heap / 1048576.0,
              static_cast<double>(heap) / static_cast<double>(bytes));
}

}  // namespace sky::bench
