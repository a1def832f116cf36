// Directory imports of large lists: a band list, an EME-tagged list and a general lookup of 8 MiB each
// (generated, see list_text.h), read and added to a new workspace as the import command does. Each
// step runs several times; it prints the median with the range, the ratio to a plain scan of the text,
// and the heap peak of one import above the text itself, natively and as estimated for the 32-bit build.
//   directory_bench [MiB] [runs]     (default 8 MiB, 5 runs)
//
// The 32-bit estimate: the counted peak, with each evidence row's own bytes (the record and every text
// too long to be held inside it) replaced by what they take there: the record is 112 bytes instead of
// 152 (four 24-byte strings that hold up to 15 bytes in place, two 4-byte shared texts and the year), a
// string's text held apart takes its length plus one, rounded up to 8, plus 8 bytes of the heap's own,
// and a shared text's one buffer (counted once however many rows share it) its 8-byte header and its
// length, rounded and with the heap's 8 likewise. The stored JSON text is the same in both builds. The
// figure set beside the 300 MiB aim adds the text read (the file's bytes and the decoded text, both
// freed before the rows are added, so an upper bound).
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "directory/bandlist.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/tagged.h"
#include "heap_count.h"
#include "list_measure.h"
#include "list_text.h"

using namespace sky;

namespace {

const std::string kSource = "Skyrill:" + std::string(64, '0') + ":list.txt";

// The bytes the rows take as counted here (requested sizes) and as estimated for the 32-bit build.
struct rowBytes {
  double native = 0, win32 = 0;
};
constexpr double k32BitRecord = 4 * 24 + 2 * 4 + 8;
static_assert(sizeof(evidence) == 4 * sizeof(std::string) + 2 * sizeof(sharedText) + sizeof(int64_t),
              "the 32-bit record size above follows the native layout");
double heap32(size_t bytes) { return double((bytes + 7) / 8 * 8 + 8); }

rowBytes bytesOf(const std::vector<evidence>& rows) {
  rowBytes b;
  b.native = double(rows.capacity()) * sizeof(evidence);
  b.win32 = double(rows.capacity()) * k32BitRecord;
  std::unordered_set<const char*> buffers;  // each shared buffer once
  for (const evidence& e : rows) {
    for (const std::string* f : {&e.Call, &e.Band, &e.Date, &e.Grid})
      if (f->size() > 15) {
        b.native += double(f->size() + 1);
        b.win32 += heap32(f->size() + 1);
      }
    for (const sharedText* f : {&e.Source, &e.Kind})
      if (!f->empty() && buffers.insert(f->data()).second) {
        b.native += double(2 * sizeof(size_t) + f->size());
        b.win32 += heap32(8 + f->size());
      }
  }
  return b;
}

void printImport(const char* name, const bench::stepTimes& t, double scan, uint64_t heap, const rowBytes& rows,
                 size_t count, uint64_t bytes) {
  bench::printStep(name, t, scan, heap, bytes);
  double win32 = double(heap) - rows.native + rows.win32;
  std::printf("%-28s %zu rows; 32-bit estimate: heap peak %7.1f MiB, with the text read %7.1f MiB (aim: 300)\n",
              "", count, win32 / 1048576.0, (win32 + 2.0 * double(bytes)) / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t size = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 8) << 20;
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (runs < 1) runs = 1;
  size_t sink = 0;
  uint64_t heap = 0;

  const std::string bandList = bench::listText(bench::ListKind::bandlist, size);
  bench::stepTimes scan = bench::timeStep(runs, [&] { sink += bench::plainScan(bandList); });
  std::printf("band list %zu bytes, %zu lines\n", bandList.size(), bench::plainScan(bandList));
  bench::printStep("plain scan", scan, scan.median, 0, bandList.size());
  rowBytes rows;
  size_t count = 0;
  auto t = bench::timeStep(runs, [&] {
    workspace ws = emptyWorkspace();
    auto p = previewBandList(bandList, "144", kSource, ws);
    if (Error e = commitEvidence(ws, std::move(p.value.rows))) std::fprintf(stderr, "%s\n", e.text().c_str());
    rows = bytesOf(ws.Evidence);
    count = ws.Evidence.size();
  }, &heap);
  printImport("band list, preview + commit", t, scan.median, heap, rows, count, bandList.size());

  for (bool tagged : {true, false}) {
    const std::string list = bench::listText(tagged ? bench::ListKind::tagged : bench::ListKind::general, size);
    scan = bench::timeStep(runs, [&] { sink += bench::plainScan(list); });
    std::printf("%s %zu bytes, %zu lines\n", tagged ? "tagged list" : "general lookup", list.size(),
                bench::plainScan(list));
    t = bench::timeStep(runs, [&] {
      workspace ws = emptyWorkspace();
      taggedList read = parseTagged(list, kSource, tagged);
      rows = bytesOf(read.rows);
      count = read.rows.size();
      if (tagged) {
        auto added = addDirectory(ws, std::move(read.rows));
        if (added.error) std::fprintf(stderr, "%s\n", added.error.text().c_str());
      } else {
        storeLookup(ws, read.rows);
      }
    }, &heap);
    printImport(tagged ? "tagged list, read + add" : "general lookup, read + store", t, scan.median, heap, rows,
                count, list.size());
  }
  bench::kept = sink;
  return 0;
}
