// The analysis views on a generated workspace: every view of scopedTable, with no scope and with a
// scope of eight contest weekends, and the SKIM comparison of a 10,000-line candidate text. Each at
// 10,000 and 100,000 QSOs (with half as many evidence rows), so that the growth shows; the "_BigO"
// line gives the time per QSO of a linear fit and "_RMS" how far the two sizes stray from it.
//   views_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "analysis/scoped_views.h"
#include "analysis/skim.h"
#include "generator.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

using namespace sky;

namespace {

// The station of every generated QSO: the limited edition's own, so that SKIM rates against it too.
constexpr std::string_view kStation = skimStation;

const instant kNow = std::chrono::sys_days{std::chrono::year{2025} / 6 / 10} + std::chrono::hours{12};

// The workspace of `qsos` QSOs and half as many evidence rows, made once per size.
const workspace& workspaceOf(size_t qsos) {
  static std::map<size_t, workspace> made;
  auto it = made.find(qsos);
  if (it != made.end()) return it->second;
  bench::SnapshotShape shape;
  shape.contacts = qsos;
  shape.evidence = qsos / 2;
  shape.profile = std::string(kStation);
  Result<workspace> ws = bench::generatedWorkspace(shape);
  if (!ws.ok()) {
    std::fprintf(stderr, "generating the workspace failed: %s\n", ws.error.text().c_str());
    std::exit(1);
  }
  return made.emplace(qsos, std::move(ws.value)).first->second;
}

// Eight contest weekends over six years: a scope of windows as an operating event gives it.
const comparisonScope& contestScope() {
  static const comparisonScope scope =
      parseScope("Operating event", "EME contests",
                 "2019-08-24 / 2019-08-25\n2019-10-26 / 2019-10-27\n2020-09-19 / 2020-09-20\n"
                 "2021-08-21 / 2021-08-22\n2022-10-01 / 2022-10-02\n2023-09-09 / 2023-09-10\n"
                 "2024-08-17 / 2024-08-18\n2024-10-12 / 2024-10-13")
          .value;
  return scope;
}

void viewBench(benchmark::State& state, std::string view, std::string band, bool scoped) {
  const size_t qsos = static_cast<size_t>(state.range(0));
  const workspace& ws = workspaceOf(qsos);
  const comparisonScope& scope = scoped ? contestScope() : comparisonScope{};
  size_t rows = 0;
  for (auto _ : state) {
    tableData t = scopedTable(ws, view, kStation, band, "", "", kNow, scope);
    state.PauseTiming();  // freeing the table is not part of building it
    rows = t.Rows.size();
    t = tableData{};
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetComplexityN(state.range(0));
}

// Lines as operators collect them: a heard station with time and report, many of them worked
// before, some heard twice, a few naming two stations, comments and notes without a callsign.
std::string candidateText(const workspace& ws, size_t lines) {
  bench::Random r(7);
  std::string text;
  for (size_t i = 0; i < lines; ++i) {
    switch (r.below(20)) {
      case 0:
        text += "# band opening after moonrise\n";
        break;
      case 1:
        text += "strong QRM, no decode\n";
        break;
      case 2:
        text += bench::callsign(r) + " and " + bench::callsign(r) + " calling together\n";
        break;
      default: {
        const std::string call = r.below(2) ? ws.QSOs[r.below(ws.QSOs.size())].Call : bench::callsign(r);
        text += "2024-10-12 " + std::to_string(1000 + r.below(1300)) + "  " + call + "  -2" +
                std::to_string(r.below(10)) + " dB  " + bench::grid(r, 4) + "\n";
      }
    }
  }
  return text;
}

void skimBench(benchmark::State& state) {
  const workspace& ws = workspaceOf(static_cast<size_t>(state.range(0)));
  const std::string text = candidateText(ws, 10000);
  size_t rows = 0;
  for (auto _ : state) {
    skimTable t = scopedSkim(ws, text, "144", contestScope(), false);
    state.PauseTiming();
    rows = t.table.Rows.size();
    t = skimTable{};
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetComplexityN(state.range(0));
}

// Both sizes; with --benchmark_repetitions, also the fastest run, the figure least disturbed by other
// work on the machine.
template <class B>
void sized(B* b) {
  b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace

int main(int argc, char** argv) {
  // "Find New Initials" is only ever shown for one band.
  const std::pair<const char*, const char*> views[] = {{"Worldwide directory / DX targets", ""},
                                                       {"Station QSO log", ""},
                                                       {"Band audit summary", ""},
                                                       {"Historical EME stations", ""},
                                                       {"Find New Initials", "144"}};
  for (bool scoped : {false, true})
    for (auto [view, band] : views)
      sized(benchmark::RegisterBenchmark((std::string(view) + (scoped ? " [scoped]" : "")).c_str(), viewBench,
                                         view, band, scoped));
  sized(benchmark::RegisterBenchmark("scopedSkim 10000 lines [scoped]", skimBench));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
