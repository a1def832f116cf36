// Opens one snapshot file in the way named and exits, printing the time the opening took inside the
// process (wall clock and processor) and the process's peak memory, so that the whole-process figures of our snapshot reader and
// of the baselines come from programs alike:
//   open_tool skyrill|simdjson|memchr PATH
//   open_tool kernels      the byte-search kernel of our scanner and simdjson's active implementation
// skyrill: loadWorkspace. simdjson: a DOM parse of the same file (reading included), when the bench
// build found simdjson. memchr: reading the file with the C library and counting its line breaks.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/byte_scan.h"
#include "base/json_count.h"
#include "measure.h"
#include "platform/console.h"
#include "workspace/workspace.h"
#ifdef SKY_BENCH_SIMDJSON
#include <simdjson.h>
#endif

using namespace sky;

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "kernels") {
    // Which code paths the readers take on this processor, for the benchmark's machine header.
    std::printf("skyrill %s+%s\n", scan::kernel(), json::commaCounter());
#ifdef SKY_BENCH_SIMDJSON
    std::printf("simdjson %s\n", simdjson::get_active_implementation()->name().c_str());
#else
    std::printf("simdjson (not built)\n");
#endif
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: open_tool skyrill|simdjson|memchr PATH\n");
    return 2;
  }
  std::string how = argv[1], path = argv[2];
  bench::Stopwatch time;
  double cpuStart = bench::cpuSeconds();
  std::string summary;
  if (how == "skyrill") {
    Result<workspace> ws = loadWorkspace(path);
    if (!ws.ok()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), ws.error.text().c_str());
      return 1;
    }
    summary = std::to_string(ws.value.QSOs.size()) + " QSOs, " + std::to_string(ws.value.Evidence.size()) +
              " evidence rows";
  } else if (how == "memchr") {
    // The least any reader does: the bytes into memory that was never filled, one look at each.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fseek(f, 0, SEEK_END) != 0) return 1;
    long size = std::ftell(f);
    std::rewind(f);
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size) + 1]);
    size_t got = std::fread(bytes.get(), 1, static_cast<size_t>(size) + 1, f);
    std::fclose(f);
    size_t lines = 0;
    const char* p = bytes.get();
    const char* end = p + got;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
      ++lines;
      ++p;
    }
    summary = std::to_string(lines) + " line breaks";
#ifdef SKY_BENCH_SIMDJSON
  } else if (how == "simdjson") {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (auto error = parser.load(path).get(doc)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), simdjson::error_message(error));
      return 1;
    }
    simdjson::dom::object top;
    if (doc.get(top)) return 1;
    summary = std::to_string(top.size()) + " top-level keys";
#endif
  } else {
    std::fprintf(stderr, "open_tool: no reader named %s in this build\n", how.c_str());
    return 2;
  }
  double seconds = time.seconds(), cpu = bench::cpuSeconds() - cpuStart;
  std::printf("open %s %.4f s cpu %.4f s peak %lld (%s)\n", how.c_str(), seconds, cpu,
              static_cast<long long>(platform::peakMemory()), summary.c_str());
  return 0;
}
