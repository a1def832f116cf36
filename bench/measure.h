#pragma once
// Measuring helpers shared by the benchmarks: wall-clock time and the process's peak memory.
#include <chrono>
#include <cstdint>

namespace sky::bench {

// The most memory the process has held so far, in bytes: the peak resident set natively
// (getrusage ru_maxrss), the peak committed memory on Windows (PeakPagefileUsage).
uint64_t peakMemory();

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
