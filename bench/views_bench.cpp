// The analysis views on a generated workspace: every view of scopedTable, with no scope and with a
// scope of eight contest weekends, and the SKIM comparison of a 10,000-line candidate text, at
// 10,000 and 100,000 QSOs with half as many evidence rows (growth.h says what the figures mean).
// Building a table is timed; freeing it is not.
//   views_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/scoped_views.h"
#include "analysis/skim.h"
#include "generator.h"
#include "growth.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

using namespace sky;

namespace {

// The station of every generated QSO: the limited edition's own, so that SKIM rates against it too.
constexpr std::string_view kStation = skimStation;

const instant kNow = std::chrono::sys_days{std::chrono::year{2025} / 6 / 10} + std::chrono::hours{12};

const workspace& workspaceOf(const benchmark::State& state) {
  return bench::benchWorkspace(static_cast<size_t>(state.range(0)), kStation);
}

// Eight contest weekends over six years, as an operating event gives them.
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
  const workspace& ws = workspaceOf(state);
  const comparisonScope scope = scoped ? contestScope() : comparisonScope{};
  size_t rows = 0;
  for (auto _ : state)
    rows = bench::timedStep(state, [&] { return scopedTable(ws, view, kStation, band, "", "", kNow, scope); })
               .Rows.size();
  state.counters["rows"] = static_cast<double>(rows);
}

// Lines as operators collect them: a heard station with time and report, half of them stations of
// the log, some heard twice, a few naming two stations, comments and notes without a callsign.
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
  const workspace& ws = workspaceOf(state);
  const std::string text = candidateText(ws, 10000);
  size_t rows = 0;
  for (auto _ : state)
    rows = bench::timedStep(state, [&] { return scopedSkim(ws, text, "144", contestScope(), false); })
               .table.Rows.size();
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
  // "Find New Initials" is only ever shown for one band; the band audit also as the desktop program
  // shows it after its band box is set (bench/desktop_bench.sh).
  struct viewCase {
    const char* name;
    const char* view;
    const char* band;
  };
  const viewCase views[] = {{"Worldwide directory / DX targets", "Worldwide directory / DX targets", ""},
                            {"Station QSO log", "Station QSO log", ""},
                            {"Band audit summary", "Band audit summary", ""},
                            {"Band audit summary 144", "Band audit summary", "144"},
                            {"Historical EME stations", "Historical EME stations", ""},
                            {"Find New Initials", "Find New Initials", "144"}};
  for (bool scoped : {false, true})
    for (const viewCase& v : views)
      bench::atBothSizes(benchmark::RegisterBenchmark((std::string(v.name) + (scoped ? " [scoped]" : "")).c_str(),
                                                      viewBench, v.view, v.band, scoped));
  bench::atBothSizes(benchmark::RegisterBenchmark("scopedSkim 10,000 lines [scoped]", skimBench));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
