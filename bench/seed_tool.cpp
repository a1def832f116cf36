// Writes the X1ZD edition's reference seed, a workspace snapshot of made-up data:
//   seed_tool NEW.json
// The file is created new; an existing file stops the tool (scripts/make-seed.sh writes into a fresh
// folder and then replaces the committed seed).
#include <cstdio>

#include "demo.h"

using namespace sky;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_tool NEW.json\n");
    return 2;
  }
  auto ws = bench::seedWorkspace(bench::seedFiles());
  if (!ws.ok()) {
    std::fprintf(stderr, "seed workspace: %s\n", ws.error.text().c_str());
    return 1;
  }
  if (Error e = saveCopy(ws.value, argv[1], bench::kSeedStation)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.text().c_str());
    return 1;
  }
  std::printf("%s: %zu QSOs, %zu evidence rows\n", argv[1], ws.value.QSOs.size(), ws.value.Evidence.size());
  return 0;
}
