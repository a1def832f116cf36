#include "analysis/view_rules.h"

#include <array>
#include <cstdint>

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
  joined.append(a).append(" ").append(b);
  return normalized(joined).find(search) != std::string::npos;
}

std::vector<std::string_view> viewQuery::bandsConsidered() const {
  std::vector<std::string_view> out;
  for (std::string_view b : bands)
    if (band.empty() || band == b) out.push_back(b);
  return out;
}

namespace {

// A text of at most seven bytes as one number, its length in the low byte and its bytes above, so
// that two such texts have the same number only when they are equal.
constexpr uint64_t shortKey(std::string_view s) {
  uint64_t key = s.size();
  for (size_t i = 0; i < s.size(); ++i) key |= uint64_t{static_cast<unsigned char>(s[i])} << (8 * (i + 1));
  return key;
}

constexpr std::array<uint64_t, bands.size()> bandKeys = [] {
  std::array<uint64_t, bands.size()> keys{};
  for (size_t i = 0; i < bands.size(); ++i) keys[i] = shortKey(bands[i]);
  return keys;
}();
static_assert([] {
  for (std::string_view b : bands)
    if (b.empty() || b.size() > 7) return false;
  return true;
}());

}  // namespace

// Every view asks this of every record: one number compared with seven instead of seven texts.
int bandIndex(std::string_view band) {
  if (band.empty() || band.size() > 7) return -1;
  const uint64_t key = shortKey(band);
  int found = -1;
  for (size_t i = 0; i < bands.size(); ++i)
    if (bandKeys[i] == key) found = static_cast<int>(i);
  return found;
}

std::optional<date> acceptedDate(std::string_view text, instant now) {
  std::optional<date> d = dashlessDate(text);
  if (!d || midnight(*d) > now) return std::nullopt;
  return d;
}

}  // namespace sky
