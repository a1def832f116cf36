#include "logimport/preview.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "base/text.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// A contact without its Grid, as views into contacts that outlive the index.
struct SansGrid {
  std::string_view Call, Band, Day, UTC, Mode, Prop, Station;
  explicit SansGrid(const contact& c)
      : Call(c.Call), Band(c.Band), Day(c.Day), UTC(c.UTC), Mode(c.Mode), Prop(c.Prop),
        Station(c.Station) {}
  bool operator==(const SansGrid&) const = default;
};

struct SansGridHash {
  size_t operator()(const SansGrid& k) const {
    std::hash<std::string_view> h;
    size_t seed = 0;
    for (std::string_view f : {k.Call, k.Band, k.Day, k.UTC, k.Mode, k.Prop, k.Station}) {
      seed ^= h(f) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    }
    return seed;
  }
};

// Every known contact, keyed by the contact without Grid; the Grids met under one key are chained
// through `next_`. The whole contact is known exactly when its Grid is on its key's chain, so this
// one look-up serves as the set of whole contacts too, without a second copy of every key.
class ContactIndex {
 public:
  enum class Match { none, same, compatibleGrid };

  explicit ContactIndex(size_t expected) {
    heads_.reserve(expected);
    grids_.reserve(expected);
    next_.reserve(expected);
  }

  Match find(const contact& c) const {
    auto it = heads_.find(SansGrid(c));
    if (it == heads_.end()) return Match::none;
    bool compatible = false;
    for (uint32_t i = it->second; i != kEnd; i = next_[i]) {
      std::string_view g = grids_[i];
      if (g == c.Grid) return Match::same;
      // The same QSO logged once with a 4-character and once with a longer locator.
      if (!g.empty() && !c.Grid.empty() && (g.starts_with(c.Grid) || c.Grid.starts_with(g))) {
        compatible = true;
      }
    }
    return compatible ? Match::compatibleGrid : Match::none;
  }

  // `c` must stay in place while the index is used.
  void add(const contact& c) {
    auto index = static_cast<uint32_t>(grids_.size());
    auto [it, inserted] = heads_.try_emplace(SansGrid(c), index);
    grids_.push_back(c.Grid);
    next_.push_back(inserted ? kEnd : it->second);
    it->second = index;
  }

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;
  std::unordered_map<SansGrid, uint32_t, SansGridHash> heads_;
  std::vector<std::string_view> grids_;
  std::vector<uint32_t> next_;
};

void addIssue(importPreview& preview, std::string line) {
  if (preview.issues.size() < maxImportIssues) preview.issues.push_back(std::move(line));
}

}  // namespace

void reject(importPreview& preview, int record, const Error& error) {
  ++preview.rejected;
  addIssue(preview, "Record " + std::to_string(record) + ": " + error.text());
}

Result<importPreview> previewContacts(const std::vector<contact>& list, std::string_view owner,
                                      const workspace& ws) {
  const std::string station = normalized(owner);
  if (!validCall(station)) return Error::of("Enter a valid transmitting station callsign");

  importPreview preview;
  // The index keeps views into the new contacts: they must never move.
  preview.contacts.reserve(list.size());
  ContactIndex known(ws.QSOs.size() + list.size());
  for (const contact& c : ws.QSOs) known.add(c);

  int record = 0;
  for (const contact& read : list) {
    ++record;
    const bool hadStation = !trimSpace(read.Station).empty();
    Result<contact> cleaned = cleanContact(read, station);
    if (!cleaned.ok()) {
      reject(preview, record, cleaned.error);
      continue;
    }
    switch (known.find(cleaned.value)) {
      case ContactIndex::Match::same:
        ++preview.duplicates;
        continue;
      case ContactIndex::Match::compatibleGrid:
        ++preview.duplicates;
        addIssue(preview, "Record " + std::to_string(record) +
                              ": same contact with compatible grid precision; existing record retained");
        continue;
      case ContactIndex::Match::none:
        break;
    }
    preview.contacts.push_back(std::move(cleaned.value));
    const contact& added = preview.contacts.back();
    known.add(added);
    if (!hadStation) ++preview.ownerAssigned;
    if (added.Prop != "EME") ++preview.notEME;
  }
  return preview;
}

}  // namespace sky
