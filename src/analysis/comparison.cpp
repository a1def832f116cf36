/*
 * Builds, for one station and band, what each normalised callsign's QSOs say, and turns those
 * facts into a pair of status strings. comparison walks the selected QSOs once: it skips other
 * bands, other stations, the station itself and invalid callsigns, then sets lifetime flags and,
 * when the scope has windows, flags that depend on whether each QSO's time falls inside it. status
 * normalises a callsign only when needed, looks it up, and hands its facts, or default facts, to
 * statusOf.
 */
#include "analysis/comparison.h"

#include "analysis/status.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {

compareIndex comparison(const workspace& ws, std::string_view station, std::string_view band,
                        const comparisonScope& scope) {
  // The whole QSO list, unfiltered, as the selection.
  return comparison(qsoSelection{ws.QSOs}, station, band, scope);
}

compareIndex comparison(const qsoSelection& qsos, std::string_view station, std::string_view band,
                        const comparisonScope& scope) {
  compareIndex index;
  index.station = normalized(station);
  index.validStation = validCall(index.station);
  index.scope = scope;
  // Under a historical scope every QSO counts as inside, and none is counted as unplaced.
  const bool windows = !historical(scope);
  qsos.each([&](const contact& c, size_t) {
    if (c.Band != band || !normalizedEquals(c.Station, index.station)) return;
    std::string call = normalized(c.Call);
    // QSOs with the audit station itself never enter the index.
    if (call == index.station || !validCall(call)) return;
    callFacts& f = index.calls[std::move(call)];
    std::optional<instant> t = qTime(c);
    const bool inside = !windows || (t && contains(scope, *t));
    if (isEME(c)) {
      f.lifetime = index.anyEME = true;
      if (t && (!f.first || *t < *f.first)) f.first = t;
      if (!t) f.unknownEME = true;
      if (inside) f.period = true;
    } else {
      f.lifeReview = true;
      if (inside) f.review = true;
    }
    // Counted for EME and other propagation alike, once per undated QSO.
    if (!t && windows) {
      f.unknown = true;
      ++index.unplaced;
    }
  });
  return index;
}

namespace {

// True when normalized(text) is the text itself, judged without building it: ASCII without a-z,
// neither beginning nor ending with white space (as every candidate of a candidate text is).
bool alreadyNormalized(std::string_view text) {
  if (!text.empty()) {
    auto space = [](unsigned char b) { return (b >= 0x09 && b <= 0x0D) || b == 0x20; };
    if (space(static_cast<unsigned char>(text.front())) || space(static_cast<unsigned char>(text.back())))
      return false;
  }
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z')) return false;
  return true;
}

}  // namespace

std::pair<std::string_view, std::string_view> compareIndex::status(std::string_view call) const {
  static const callFacts none;
  std::string copy;
  // `copy` owns the normalised text, so `call` stays valid for the look-up.
  if (!alreadyNormalized(call)) call = copy = normalized(call);
  auto it = calls.empty() ? calls.end() : calls.find(call);
  return statusOf(it == calls.end() ? none : it->second);
}

std::pair<std::string_view, std::string_view> compareIndex::statusOf(const callFacts& f) const {
  // The first true test wins: a callsign with both EME and other QSOs is worked.
  std::string_view life = !validStation  ? status::selectStation
                          : f.lifetime   ? status::worked
                          : f.lifeReview ? status::reviewPropagation
                          : anyEME       ? status::notInLog
                                         : status::insufficient;
  if (historical(scope)) return {life, life};
  // reviewDateTime appears only when no QSO of either kind fell inside the scope.
  std::string_view scoped = !validStation ? status::selectStation
                            : f.period    ? status::worked
                            : f.review    ? status::reviewPropagation
                            : f.unknown   ? status::reviewDateTime
                                          : status::notInPeriod;
  return {life, scoped};
}

}  // namespace sky
