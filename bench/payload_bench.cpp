// The installer's payload check: `files` reads every entry (inflating it) and hashes it against the
// manifest before anything is asked. Beside it the two parts it cannot avoid, the yardsticks:
// inflating the entries alone (`inflate_only`) and hashing the files alone (`sha256_only`).
//   payload_bench [benchmark options]
// The payload is generated: the shipped payload's shape, 5.3 MB in nine entries, programs of mixed
// content and documents of text. SKYRILL_PAYLOAD_FILE=<payload.zip> (with SKYRILL_PAYLOAD_EDITION,
// default Standard) checks a built payload instead, for example build/win32/standard/payload.zip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../tests/unit/zip_builder.h"
#include "platform/sha256.h"
#include "generator.h"
#include "setup/payload.h"
#include "setup/zip.h"

namespace {

using namespace sky;

// Bytes that compress about as well as a program file: runs of text, repeats and noise.
std::string programLike(bench::Random& r, size_t size) {
  std::string out;
  out.reserve(size);
  while (out.size() < size) {
    switch (r.below(3)) {
      case 0:
        for (int i = 0; i < 64; ++i) out.push_back(static_cast<char>(r.below(256)));
        break;
      case 1:
        out += "Skyrill operation failed; the source file stays unchanged. ";
        break;
      default:
        out.append(32, static_cast<char>(r.below(4)));
    }
  }
  out.resize(size);
  return out;
}

std::string generatedPayload() {
  bench::Random r(11);
  const std::pair<const char*, size_t> shape[] = {
      {"Skyrill.exe", 3400000},         {"Skyrill.ico", 90000},
      {"SkyrillQuery.exe", 2600000},    {"Skyrill_Artwork.png", 160000},
      {"Skyrill_Data_Sources.html", 14000}, {"Skyrill_Operating_Guide.pdf", 900000},
      {"Safe_Start.cmd", 50},           {"Startup_Instructions.txt", 1200}};
  std::vector<sky::testing::ZipItem> items;
  std::string manifest;
  for (const auto& [name, size] : shape) {
    std::string data = programLike(r, size);
    manifest += sha256Hex(data).value + "  " + name + "\n";
    items.push_back({name, std::move(data)});
  }
  items.push_back({"SHA256.txt", manifest});
  return sky::testing::buildZip(items);
}

struct Payload {
  std::string bytes;
  std::string edition = "Standard";
};

const Payload& payload() {
  static const Payload p = [] {
    Payload out;
    if (const char* file = std::getenv("SKYRILL_PAYLOAD_FILE")) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      out.bytes = all.str();
      if (const char* e = std::getenv("SKYRILL_PAYLOAD_EDITION")) out.edition = e;
    } else {
      out.bytes = generatedPayload();
    }
    auto check = setup::files(out.bytes, out.edition);
    if (!check.ok()) {
      std::fprintf(stderr, "payload_bench: the payload does not verify: %s\n", check.error.text().c_str());
      std::exit(1);
    }
    return out;
  }();
  return p;
}

void files(benchmark::State& state) {
  const Payload& p = payload();
  for (auto _ : state) {
    auto r = setup::files(p.bytes, p.edition);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
  state.counters["payload_bytes"] = static_cast<double>(p.bytes.size());
}

void inflate_only(benchmark::State& state) {
  const Payload& p = payload();
  auto zip = setup::ZipArchive::open(p.bytes);
  for (auto _ : state) {
    for (const setup::ZipEntry& e : zip.value.entries()) {
      auto data = zip.value.openEntry(e);
      auto bytes = setup::ZipArchive::readEntry(e, data.value, size_t{e.uncompressedSize} + 1);
      benchmark::DoNotOptimize(bytes);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
}

void sha256_only(benchmark::State& state) {
  const Payload& p = payload();
  auto table = setup::files(p.bytes, p.edition).value;
  for (auto _ : state) {
    for (const auto& [name, bytes] : table) benchmark::DoNotOptimize(sha256Hex(bytes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes.size()));
}

BENCHMARK(files)->Unit(benchmark::kMillisecond);
BENCHMARK(inflate_only)->Unit(benchmark::kMillisecond);
BENCHMARK(sha256_only)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
