#pragma once
// The comparison index: what the audit station's QSOs on one band say about each callsign, over its
// whole history and inside a comparison scope.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "analysis/selection.h"
#include "base/utc.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {

struct callFacts {
  bool lifetime = false;    // an EME QSO
  bool period = false;      // an EME QSO inside the scope
  bool review = false;      // a QSO of other (or blank) propagation inside the scope
  bool lifeReview = false;  // a QSO of other (or blank) propagation
  bool unknown = false;     // a QSO without usable date and time, under a scope with windows
  bool unknownEME = false;  // an EME QSO without usable date and time
  std::optional<instant> first;  // the earliest dated EME QSO
};

// Hashes texts of either kind, so that a look-up by std::string_view builds no std::string.
struct textHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct compareIndex {
  std::unordered_map<std::string, callFacts, textHash, std::equal_to<>> calls;  // by normalised callsign
  bool anyEME = false;
  long long unplaced = 0;  // counted QSOs without usable date and time, under a scope with windows
  comparisonScope scope;
  std::string station;        // normalised
  bool validStation = false;  // validCall(station)

  // (lifetime status, scoped status) of a callsign.
  std::pair<std::string_view, std::string_view> status(std::string_view call) const;
  // The same for a callsign with these facts (default facts for one the station never worked).
  std::pair<std::string_view, std::string_view> statusOf(const callFacts& f) const;
};

compareIndex comparison(const workspace& ws, std::string_view station, std::string_view band,
                        const comparisonScope& scope);
// The same over a selection of the QSOs, such as those of bandGroups: the index of the selected
// QSOs; selected QSOs of other bands still count nowhere.
compareIndex comparison(const qsoSelection& qsos, std::string_view station, std::string_view band,
                        const comparisonScope& scope);

}  // namespace sky
