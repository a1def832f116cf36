// The SKIM comparison of a large candidate text: an 8 MiB text naming about a million distinct
// stations (generated, see list_text.h) against X1ZD's log of 10,000 QSOs on 144 MHz. Each step runs
// several times; it prints the median with the range, the heap peak above the text itself, and the
// ratio to a plain scan of the text's lines.
//   skim_bench [MiB] [runs]     (default 8 MiB, 5 runs)
#include <cstdio>
#include <cstdlib>

#include "analysis/skim.h"
#include "generator.h"
#include "heap_count.h"
#include "list_measure.h"
#include "list_text.h"

using namespace sky;

int main(int argc, char** argv) {
  uint64_t bytes = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 8) << 20;
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (runs < 1) runs = 1;
  const workspace& ws = bench::benchWorkspace(10000, skimStation);
  const std::string text = bench::listText(bench::ListKind::skim, bytes);
  const comparisonScope all{};

  Result<skimResult> first = skim(text, "144");
  if (first.error) {
    std::fprintf(stderr, "skim failed: %s\n", first.error.text().c_str());
    return 1;
  }
  std::printf("text %zu bytes, %zu lines: %d unique, %d duplicates, %d ambiguous, %d rejected\n", text.size(),
              bench::plainScan(text), first.value.Unique, first.value.Duplicates, first.value.Ambiguous,
              first.value.Rejected);
  first = {};

  size_t sink = 0;
  uint64_t heap = 0;
  bench::stepTimes scan = bench::timeStep(runs, [&] { sink += bench::plainScan(text); });
  bench::printStep("plain scan", scan, scan.median, 0, text.size());
  auto t = bench::timeStep(runs, [&] { sink += skim(text, "144").value.Candidates.size(); }, &heap);
  bench::printStep("skim (extract and count)", t, scan.median, heap, text.size());
  t = bench::timeStep(runs, [&] { sink += skimCounts(ws, text, "144", all).value.Needed; }, &heap);
  bench::printStep("counts (the confirmation)", t, scan.median, heap, text.size());
  t = bench::timeStep(runs, [&] { sink += scopedSkim(ws, text, "144", all, false).table.Rows.size(); }, &heap);
  bench::printStep("table, all classifications", t, scan.median, heap, text.size());
  bench::kept = sink;
  return 0;
}
