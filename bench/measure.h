#pragma once
// Measuring helpers shared by the benchmarks: processor and wall-clock time. The process's peak memory
// is platform::peakMemory (platform/console.h), the figure SkyrillQuery --stats reports.
#include <chrono>

namespace sky::bench {

// Processor time the process has used so far (user and system), in seconds: less disturbed than
// wall-clock time when other work shares the machine.
double cpuSeconds();

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace sky::bench
