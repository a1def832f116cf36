#pragma once
// Targets: stations known to be active by EME on a band, with their best evidence and the audit
// station's standing with each.
#include <string>
#include <string_view>
#include <vector>

#include "analysis/selection.h"
#include "base/utc.h"
#include "workspace/workspace.h"

namespace sky {

struct target {
  std::string Call;      // normalised, a valid callsign
  std::string Band;
  std::string Grid;      // grid of the best evidence, as stored
  std::string Evidence;  // evidence class
  std::string Status;    // the audit station's standing with the callsign on the band
  bool operator==(const target&) const = default;
};

namespace evidenceClass {
inline constexpr std::string_view recent = "Recent dated EME";
inline constexpr std::string_view older = "Historical dated EME";
inline constexpr std::string_view undated = "Undated / unverified date";
inline constexpr std::string_view listed = "Listed band (unverified date)";
}  // namespace evidenceClass

// `now` moved back three calendar years, same time of day; a 29 February becomes 1 March.
instant targetCutoff(instant now);

struct dateClass {
  std::string_view kind;
  int rank;
};
// How recent a dated piece of evidence is: its class and rank (1 to 3). Dates are read as YYYYMMDD
// once the hyphens are gone; a date that cannot be read or lies after `now` is undated.
dateClass classOf(std::string_view dateText, instant now, instant cutoff);

// Every target on the band, sorted by callsign; empty for a band outside the band list.
std::vector<target> targets(const workspace& ws, std::string_view station, std::string_view band,
                            instant now);
// The same over a selection of the QSOs and evidence rows, such as those of bandGroups; selected
// records of other bands still count nowhere.
std::vector<target> targets(const qsoSelection& qsos, const evidenceSelection& rows, std::string_view station,
                            std::string_view band, instant now);

}  // namespace sky
