// Opening and saving a large snapshot: time of each step and peak memory per byte of snapshot (B/B),
// both as heap bytes counted by the benchmark's own operator new and as the process's peak reported by
// the system (Wine's figure for the latter is not a true peak).
//   snapshot_bench [MiB]     (default 64)
// Generates a deterministic snapshot of about that size in a folder of its own under the temporary
// folder, loads it, saves it as a new file (which must equal the generated one byte for byte), commits
// an import of 10,000 contacts and saves again (refused when that passes the 256 MiB limit, as it does
// from about 254 MiB up); last, when the bench build has simdjson, it opens the generated file with
// simdjson's DOM parser and prints the load time as a multiple of that. The folder is removed at the end.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "generator.h"
#include "heap_count.h"
#include "measure.h"
#include "platform/console.h"
#include "platform/file.h"
#include "workspace/workspace.h"
#ifdef SKY_BENCH_SIMDJSON
#include <simdjson.h>
#endif

using namespace sky;

namespace {

double mib(double bytes) { return bytes / (1024.0 * 1024.0); }

// Compares two files in pieces, so that the comparison adds no memory of note.
bool sameFiles(const std::string& a, const std::string& b) {
  auto fa = platform::File::openRead(a);
  auto fb = platform::File::openRead(b);
  if (!fa.ok() || !fb.ok()) return false;
  std::string ba(1 << 20, '\0'), bb(1 << 20, '\0');
  for (;;) {
    auto na = fa.value.read(ba.data(), ba.size());
    if (!na.ok()) return false;
    size_t got = 0;
    while (got < na.value) {  // read the same count from b
      auto nb = fb.value.read(bb.data() + got, na.value - got);
      if (!nb.ok() || nb.value == 0) return false;
      got += nb.value;
    }
    if (ba.compare(0, na.value, bb, 0, na.value) != 0) return false;
    if (na.value == 0) return fb.value.read(bb.data(), 1).value == 0;
  }
}

int fail(const char* step, const Error& e) {
  std::fprintf(stderr, "%s failed: %s\n", step, e.text().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t target = (argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 64) << 20;
  auto temp = platform::tempDirectory();
  if (!temp.ok()) return fail("temporary folder", temp.error);
  std::string dir = platform::joinPath(temp.value, "skyrill-bench-" + std::to_string(std::random_device{}()));
  if (Error e = platform::createDirectory(dir)) return fail("create folder", e);
  std::string generated = platform::joinPath(dir, "generated.json");
  std::string saved = platform::joinPath(dir, "saved.json");
  std::string savedAgain = platform::joinPath(dir, "saved-again.json");
  int status = 0;
  [&] {
    bench::SnapshotShape shape = bench::shapeForBytes(target);
    bench::Stopwatch genTime;
    Result<uint64_t> size = bench::writeSnapshotFile(generated, shape);
    if (!size.ok()) return void(status = fail("generate", size.error));
    std::printf("snapshot   %.1f MiB, %zu QSOs, %zu evidence rows (generated in %.2f s)\n", mib(size.value),
                shape.contacts, shape.evidence, genTime.seconds());
    std::printf("baseline   heap now %.1f MiB, peak %.1f MiB | process peak %.1f MiB\n", mib(bench::heapNow()),
                mib(bench::heapPeak()), mib(platform::peakMemory()));
    double cpuMark = bench::cpuSeconds();
    auto report = [&](const char* step, double seconds) {
      double cpu = bench::cpuSeconds() - cpuMark;
      cpuMark += cpu;
      double bytes = static_cast<double>(size.value);
      std::printf("%-10s %6.3f s (cpu %6.3f s) %6.1f MiB/s | heap now %6.1f MiB, peak %6.1f MiB = %.2f B/B"
                  " | process peak %6.1f MiB = %.2f B/B\n",
                  step, seconds, cpu, mib(size.value) / seconds, mib(bench::heapNow()), mib(bench::heapPeak()),
                  bench::heapPeak() / bytes, mib(platform::peakMemory()), platform::peakMemory() / bytes);
    };

    cpuMark = bench::cpuSeconds();
    bench::Stopwatch loadTime;
    Result<workspace> ws = loadWorkspace(generated);
    if (!ws.ok()) return void(status = fail("load", ws.error));
    double loadSeconds = loadTime.seconds();
    report("load", loadSeconds);

    bench::Stopwatch saveTime;
    if (Error e = saveCopy(ws.value, saved, shape.profile)) return void(status = fail("save", e));
    report("save", saveTime.seconds());
    if (!sameFiles(generated, saved)) {
      std::fprintf(stderr, "the saved snapshot differs from the generated one\n");
      return void(status = 1);
    }

    bench::Random r(7);
    std::vector<contact> import;
    for (int i = 0; i < 10000; ++i) import.push_back(bench::makeContact(r, shape.profile));
    cpuMark = bench::cpuSeconds();
    bench::Stopwatch commitTime;
    if (Error e = commit(ws.value, import)) return void(status = fail("commit", e));
    report("commit 10k", commitTime.seconds());

    cpuMark = bench::cpuSeconds();
    bench::Stopwatch againTime;
    Error again = saveCopy(ws.value, savedAgain, shape.profile);
    if (again && again.text() == "Snapshot exceeds size limit") {
      // Near the limit the import can carry the document past it: refusing is the right outcome.
      std::printf("save again refused: %s\n", again.text().c_str());
    } else if (again) {
      return void(status = fail("save", again));
    } else {
      report("save again", againTime.seconds());
    }
    std::printf("QSOs after commit: %zu\n", ws.value.QSOs.size());
#ifdef SKY_BENCH_SIMDJSON
    {
      // The same file opened by simdjson's DOM parser (reading included), in the same process; last,
      // so that its memory stays out of the figures above.
      bench::Stopwatch peerTime;
      simdjson::dom::parser parser;
      simdjson::dom::element doc;
      if (auto error = parser.load(generated).get(doc))
        return void(status = fail("simdjson load", Error::of(simdjson::error_message(error))));
      double peer = peerTime.seconds();
      std::printf("simdjson   %6.3f s: the DOM parse of the same file; load is x%.2f of it\n", peer, loadSeconds / peer);
    }
#endif
  }();
  if (Error e = platform::removeTree(dir))
    std::fprintf(stderr, "could not remove %s: %s\n", dir.c_str(), e.text().c_str());
  return status;
}
