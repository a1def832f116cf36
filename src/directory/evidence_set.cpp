#include "directory/evidence_set.h"

#include <functional>
#include <string_view>
#include <unordered_set>

namespace sky {
namespace {

struct rowHash {
  size_t operator()(const evidence* e) const {
    std::hash<std::string_view> h;
    size_t seed = std::hash<int64_t>{}(e->Year);
    for (const std::string* f : {&e->Call, &e->Band, &e->Date, &e->Grid, &e->Source, &e->Kind})
      seed ^= h(*f) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    return seed;
  }
};

struct rowEqual {
  bool operator()(const evidence* a, const evidence* b) const { return *a == *b; }
};

}  // namespace

std::vector<evidence> freshRows(const std::vector<evidence>& existing,
                                std::vector<evidence> candidates) {
  std::unordered_set<const evidence*, rowHash, rowEqual> seen;
  seen.reserve(existing.size() + candidates.size());
  for (const evidence& e : existing) seen.insert(&e);
  std::vector<evidence> fresh;
  fresh.reserve(candidates.size());
  // Marked in one pass and moved out in a second: the set points into `candidates` while it is used.
  std::vector<bool> keep(candidates.size(), false);
  for (size_t i = 0; i < candidates.size(); ++i) keep[i] = seen.insert(&candidates[i]).second;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (keep[i]) fresh.push_back(std::move(candidates[i]));
  return fresh;
}

}  // namespace sky
