// Reading an 8 MiB ADIF log as an import does, beside a plain scan of the same bytes; the ratio
// `x_scan` (processor time per run against that of the scan, a vectorised count of "<", both
// measured in the same process) is the figure to watch. A second yardstick, `x_walk`, is the least
// any reader of the format does: find every tag, read its length and skip its value, keeping nothing.
//   Read     the reader alone, each record handed on and dropped (what the import's preview reads by)
//   Parse    the reader keeping every record as a contact (parseADIF)
//   Import   the import's preview into a new workspace: decoding, reading, cleaning, classifying
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "adif_log.h"
#include "base/decode_text.h"
#include "logimport/adif.h"
#include "logimport/preview.h"
#include "measure.h"

namespace {

constexpr size_t kLogSize = 8u << 20;

const std::string& log(size_t& records) {
  static size_t count = 0;
  static const std::string text = sky::bench::adifLog(kLogSize, count);
  records = count;
  return text;
}

size_t scan(const std::string& bytes) { return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '<')); }

// Every tag found and its length read, every value skipped; no name looked at, nothing kept.
size_t walk(const std::string& bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  size_t tags = 0;
  while (const auto* open = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)))) {
    const auto* close = static_cast<const char*>(std::memchr(open + 1, '>', static_cast<size_t>(end - open - 1)));
    if (!close) break;
    ++tags;
    const auto* colon = static_cast<const char*>(std::memchr(open + 1, ':', static_cast<size_t>(close - open - 1)));
    size_t length = 0;
    if (colon)
      for (const char* d = colon + 1; d < close && *d >= '0' && *d <= '9'; ++d) length = length * 10 + (*d - '0');
    p = close + 1 + std::min(length, static_cast<size_t>(end - close - 1));
  }
  return tags;
}

// Processor seconds of one run of `yardstick`, over many.
template <class Yardstick>
double seconds(const std::string& bytes, Yardstick yardstick) {
  constexpr int kRuns = 100;
  double start = sky::bench::cpuSeconds();
  for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(yardstick(bytes));
  return (sky::bench::cpuSeconds() - start) / kRuns;
}

template <class Work>
void run(benchmark::State& state, Work work) {
  size_t records = 0;
  const std::string& bytes = log(records);
  const double scanned = seconds(bytes, scan), walked = seconds(bytes, walk);
  double start = sky::bench::cpuSeconds();
  for (auto _ : state) work(bytes);
  double perRun = (sky::bench::cpuSeconds() - start) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["records"] = static_cast<double>(records);
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_scan"] = perRun / scanned;
  state.counters["x_walk"] = perRun / walked;
}

void BM_Scan(benchmark::State& state) {
  run(state, [](const std::string& bytes) { benchmark::DoNotOptimize(scan(bytes)); });
}

void BM_Walk(benchmark::State& state) {
  run(state, [](const std::string& bytes) { benchmark::DoNotOptimize(walk(bytes)); });
}

void BM_Decode(benchmark::State& state) {
  run(state, [](const std::string& bytes) { benchmark::DoNotOptimize(sky::decodeText(bytes)); });
}

void BM_Parse(benchmark::State& state) {
  run(state, [](const std::string& bytes) { benchmark::DoNotOptimize(sky::parseADIF(bytes)); });
}

class CountRecords final : public sky::adifRecords {
 public:
  void record(const sky::contactText& read, size_t, size_t) override { count += !read.Call.empty(); }
  size_t count = 0;
};

void BM_Read(benchmark::State& state) {
  run(state, [](const std::string& bytes) {
    CountRecords records;
    benchmark::DoNotOptimize(sky::readADIF(bytes, records));
    benchmark::DoNotOptimize(records.count);
  });
}

void BM_Import(benchmark::State& state) {
  const sky::workspace empty;
  run(state, [&state, &empty](const std::string& bytes) {
    // The copy stands in for the file's reading, whose buffer the decoding keeps as the text.
    auto text = sky::decodeText(std::string(bytes));
    auto preview = sky::previewADIF(text.value, sky::bench::kAdifStation, empty);
    if (!preview.ok() || preview.value.rejected != 0 || preview.value.contacts.empty())
      state.SkipWithError("records rejected");
    benchmark::DoNotOptimize(preview);
  });
}

}  // namespace

BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
