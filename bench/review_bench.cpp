// Import preview and duplicate cleanup on a generated workspace of 10,000 and 100,000 QSOs (with half
// as many evidence rows): previewContacts of a 40,000-record import against it (its linear fit is
// over the QSOs of workspace and import together), and cleanExact counting (and removing) the exact
// copies among the stored records. growth.h says what the figures mean.
//   review_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "generator.h"
#include "growth.h"
#include "logimport/preview.h"
#include "logimport/review.h"
#include "workspace/workspace.h"

using namespace sky;

namespace {

constexpr std::string_view kStation = "Q0SKY";

const workspace& workspaceOf(const benchmark::State& state) {
  return bench::benchWorkspace(static_cast<size_t>(state.range(0)), kStation);
}

// An import as a reader hands it over: new contacts, one in ten a QSO the workspace already holds,
// one in twenty without the station (so that the owner is filled in).
std::vector<contact> importOf(const workspace& ws, size_t records) {
  bench::Random r(99);
  std::vector<contact> list;
  list.reserve(records);
  for (size_t i = 0; i < records; ++i) {
    contact c = r.below(10) == 0 ? ws.QSOs[r.below(ws.QSOs.size())] : bench::makeContact(r, kStation);
    if (r.below(20) == 0) c.Station.clear();
    list.push_back(std::move(c));
  }
  return list;
}

void previewBench(benchmark::State& state) {
  const workspace& ws = workspaceOf(state);
  const std::vector<contact> list = importOf(ws, 40000);
  importPreview last;
  for (auto _ : state) last = bench::timedStep(state, [&] { return previewContacts(list, kStation, ws); }).value;
  state.SetComplexityN(static_cast<int64_t>(ws.QSOs.size() + list.size()));  // both are indexed
  state.counters["new"] = static_cast<double>(last.contacts.size());
  state.counters["duplicates"] = last.duplicates;
}

// The workspace with one in twenty of its QSOs and evidence rows stored a second time.
workspace withCopies(const workspace& original) {
  workspace ws = original;
  std::vector<contact> qsos;
  for (size_t i = 0; i < ws.QSOs.size(); i += 20) qsos.push_back(ws.QSOs[i]);
  std::vector<evidence> rows;
  for (size_t i = 0; i < ws.Evidence.size(); i += 20) rows.push_back(ws.Evidence[i]);
  Error e = commit(ws, qsos);
  if (!e) e = commitEvidence(ws, rows);
  if (e) {
    std::fprintf(stderr, "Storing the copies failed: %s\n", e.text().c_str());
    std::exit(1);
  }
  return ws;
}

void cleanBench(benchmark::State& state, bool apply) {
  workspace copies = withCopies(workspaceOf(state));
  duplicateCounts found;
  for (auto _ : state) {
    if (apply) {
      workspace ws = copies;  // every run removes the copies from a workspace that still has them
      found = bench::timedStep(state, [&] { return cleanExact(ws, true); }).value;
    } else {  // counting changes nothing
      found = bench::timedStep(state, [&] { return cleanExact(copies, false); }).value;
    }
  }
  state.counters["qso_copies"] = found.qsos;
  state.counters["evidence_copies"] = found.evidence;
}

}  // namespace

int main(int argc, char** argv) {
  bench::atBothSizes(benchmark::RegisterBenchmark("previewContacts 40,000 records", previewBench));
  bench::atBothSizes(benchmark::RegisterBenchmark("cleanExact count", cleanBench, false));
  bench::atBothSizes(benchmark::RegisterBenchmark("cleanExact remove", cleanBench, true));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
