/*
 * Works out a view's query once, normalising the station and search texts and folding the "All"
 * status into an empty filter, and holds the record tests and date check that the view builders
 * apply.
 */
#include "analysis/view_rules.h"

#include "analysis/status.h"
#include "base/text.h"

namespace sky {

viewQuery::viewQuery(std::string_view station_, std::string_view band_, std::string_view search_,
                     std::string_view status_, instant now_)
    : station(normalized(station_)),
      band(band_),
      search(normalized(search_)),
      status(status_ == status::all ? std::string_view() : status_),
      now(now_) {}

bool viewQuery::stationMatch(const contact& c) const { return normalizedEquals(c.Station, station); }

bool viewQuery::searchMatch(std::string_view a, std::string_view b) const {
  if (search.empty()) return true;
  std::string joined;
  joined.reserve(a.size() + 1 + b.size());
  // The two texts are normalised together after a space joins them, so a search such as a callsign
  // followed by a grid can match across both.
  joined.append(a).append(" ").append(b);
  return normalized(joined).find(search) != std::string::npos;
}

std::vector<std::string_view> viewQuery::bandsConsidered() const {
  std::vector<std::string_view> out;
  for (std::string_view b : bands)
    if (band.empty() || band == b) out.push_back(b);
  return out;
}

std::optional<date> acceptedDate(std::string_view text, instant now) {
  std::optional<date> d = dashlessDate(text);
  if (!d || midnight(*d) > now) return std::nullopt;
  return d;
}

}  // namespace sky
