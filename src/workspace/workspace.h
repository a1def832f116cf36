#pragma once
// The one in-memory model: the station's QSO records, directory evidence about other stations, and
// every top-level value of the snapshot document it came from (kept as stored JSON text).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sky {

// One QSO of the station's own log. All fields are UTF-8 text.
struct contact {
  std::string Call, Band, Day, UTC, Mode, Prop, Grid, Station;
  bool operator==(const contact&) const = default;
};

// One row of directory evidence about another station.
struct evidence {
  std::string Call, Band, Date, Grid, Source, Kind;
  int64_t Year = 0;
  bool operator==(const evidence&) const = default;
};

struct workspace {
  // Top-level key -> stored JSON text of its value. Always holds "QSOs" and "Evidence" (arrays);
  // element i of each stored array is the stored text of QSOs[i] / Evidence[i].
  std::map<std::string, std::string> raw;
  std::vector<contact> QSOs;
  std::vector<evidence> Evidence;
};

}  // namespace sky
