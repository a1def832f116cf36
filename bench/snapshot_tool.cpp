// Writes a deterministic generated snapshot of about the given size, or with the given numbers of
// QSOs and evidence rows, for measuring the programs on it:
//   snapshot_tool PATH MIB
//   snapshot_tool PATH --records QSOS EVIDENCE
// The file is created new (an existing file stops the tool). Prints the size and the record counts.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "generator.h"

using namespace sky;

int main(int argc, char** argv) {
  const bool records = argc == 5 && std::string_view(argv[2]) == "--records";
  if (argc != 3 && !records) {
    std::fprintf(stderr, "usage: snapshot_tool PATH MIB | snapshot_tool PATH --records QSOS EVIDENCE\n");
    return 2;
  }
  bench::SnapshotShape shape;
  if (records) {
    shape.contacts = std::strtoull(argv[3], nullptr, 10);
    shape.evidence = std::strtoull(argv[4], nullptr, 10);
  } else {
    shape = bench::shapeForBytes(std::strtoull(argv[2], nullptr, 10) << 20);
  }
  Result<uint64_t> size = bench::writeSnapshotFile(argv[1], shape);
  if (!size.ok()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], size.error.text().c_str());
    return 1;
  }
  std::printf("%s: %llu bytes, %zu QSOs, %zu evidence rows, station %s\n", argv[1],
              static_cast<unsigned long long>(size.value), shape.contacts, shape.evidence, shape.profile.c_str());
  return 0;
}
