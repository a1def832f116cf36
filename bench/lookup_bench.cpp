// The table of the general callsign lookup over a large stored lookup: the dataset refresh builds it
// again on every keystroke in the search box, so its time is what the operator waits for. Beside it
// the parts: checking the stored array (the yardstick for the ratio `x_check`) and decoding its records.
//   lookup_bench [benchmark options]
// The lookup is generated: 131,489 rows, the size of a large public CALL3 list read as a general lookup.
// SKYRILL_LOOKUP_FILE=<list> reads such a list instead, as the general lookup import does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/decode_text.h"
#include "base/json.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "generator.h"
#include "platform/read_limited.h"
#include "workspace/records.h"

namespace {

using namespace sky;

constexpr size_t kRows = 131489;

std::vector<evidence> generatedRows() {
  bench::Random r(7);
  const std::string source = "Skyrill:" + std::string(64, 'a') + ":CALL3.TXT";
  std::vector<evidence> rows;
  rows.reserve(kRows);
  for (size_t i = 0; i < kRows; ++i) {
    uint64_t shape = r.below(20);
    std::string grid = shape == 0 ? "" : bench::grid(r, shape < 4 ? 4 : 6);
    if (grid.size() == 6) std::transform(grid.begin() + 4, grid.end(), grid.begin() + 4, ::tolower);  // "MH10qg"
    rows.push_back(evidence{bench::callsign(r), "", "", grid, source, std::string(kLookupKind), 0});
  }
  return rows;
}

const workspace& lookup() {
  static const workspace ws = [] {
    workspace w = emptyWorkspace();
    std::vector<evidence> rows;
    if (const char* path = std::getenv("SKYRILL_LOOKUP_FILE")) {
      auto bytes = readLimited(path, kTextFileLimit);
      auto text = decodeText(bytes.value);
      auto id = sourceId(bytes.value, baseName(path));
      if (bytes.ok() && text.ok() && id.ok()) rows = parseTagged(text.value, id.value, false).rows;
    } else {
      rows = generatedRows();
    }
    storeLookup(w, rows);
    return w;
  }();
  return ws;
}

const std::string& stored() { return lookup().raw.at(std::string(kLookupKey)); }

// The fastest of several checks of the stored array, in seconds: the yardstick for the ratio.
double checkSeconds() {
  double best = 1e9;
  for (int i = 0; i < 10; ++i) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(json::validate(stored()));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

template <class Work>
void run(benchmark::State& state, Work work) {
  const double yardstick = checkSeconds();
  double best = 1e9;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored().size()));
  state.counters["x_check"] = best / yardstick;  // fastest run against the fastest check
}

void BM_Check(benchmark::State& state) {
  run(state, [] { benchmark::DoNotOptimize(json::validate(stored())); });
}

void BM_DecodeRecords(benchmark::State& state) {
  run(state, [&state] {
    auto elements = json::arrayElements(stored());
    size_t decoded = 0;
    for (std::string_view element : elements.value) {
      evidence e;
      decoded += !readEvidence(element, e);
    }
    if (decoded != elements.value.size() || decoded == 0) state.SkipWithError("records not decoded");
  });
}

void BM_TableAll(benchmark::State& state) {
  run(state, [&state] {
    tableData t = lookupTable(lookup(), "");
    if (t.Rows.empty()) state.SkipWithError("no rows");
    state.counters["rows"] = static_cast<double>(t.Rows.size());
  });
}

void BM_TableSearch(benchmark::State& state) {
  run(state, [&state] {
    tableData t = lookupTable(lookup(), "q1a");
    state.counters["rows"] = static_cast<double>(t.Rows.size());
  });
}

}  // namespace

BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
