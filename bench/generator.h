#pragma once
// Deterministic made-up data for benchmarks and demonstrations: the same seed gives the same records
// on every machine. Callsigns use the Q prefix, which no country holds, so no real station appears.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "workspace/workspace.h"

namespace sky::bench {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  uint64_t below(uint64_t n) { return next() % n; }

 private:
  uint64_t state_;
};

std::string callsign(Random& r);                     // Q, a digit, 1 to 3 letters: "Q7KX"
std::string grid(Random& r, int length);             // a Maidenhead locator of 4 or 6 characters
std::string day(Random& r);                          // YYYYMMDD between 2000 and 2024
contact makeContact(Random& r, std::string_view station);
evidence makeEvidence(Random& r);

struct SnapshotShape {
  uint64_t seed = 1;
  size_t contacts = 0;
  size_t evidence = 0;
  std::string profile = "Q0SKY";  // also the Station of every contact
};

// Four contacts to one evidence row, as many as make a snapshot of about `bytes` bytes.
SnapshotShape shapeForBytes(uint64_t bytes, uint64_t seed = 1);

// The snapshot document in the form saveCopy writes, streamed to `out` (nothing is held whole).
void writeSnapshot(json::Sink& out, const SnapshotShape& shape);
// The same into a new file; the size written on success.
Result<uint64_t> writeSnapshotFile(const std::string& path, const SnapshotShape& shape);
// The workspace that opening that snapshot gives (stored texts and records in step), made in memory.
Result<workspace> generatedWorkspace(const SnapshotShape& shape);

// The benchmarks' workspace: `qsos` QSOs of `station` (seed 1) and half as many evidence rows, made
// on first use and kept for the life of the process. Ends the process when it cannot be made.
const workspace& benchWorkspace(size_t qsos, std::string_view station);

}  // namespace sky::bench
