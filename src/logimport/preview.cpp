#include "logimport/preview.h"

#include <cstdint>
#include <cstring>

#include "base/text.h"
#include "logimport/adif.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// A hash of a contact without its Grid: each field's length and bytes, eight at a time.
uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}
uint64_t hashField(uint64_t h, std::string_view s) {
  h = mix(h, s.size());
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = mix(h, w);
  }
  if (i < s.size()) {
    uint64_t w = 0;
    for (size_t k = 0; i + k < s.size(); ++k) w |= uint64_t(static_cast<unsigned char>(s[i + k])) << (8 * k);
    h = mix(h, w);
  }
  return h;
}
uint64_t hashSansGrid(const contact& c) {
  uint64_t h = 0x243F6A8885A308D3ull;
  for (const std::string* f : {&c.Call, &c.Band, &c.Day, &c.UTC, &c.Mode, &c.Prop, &c.Station}) h = hashField(h, *f);
  return h;
}
bool sameSansGrid(const contact& a, const contact& b) {
  return a.Call == b.Call && a.Band == b.Band && a.Day == b.Day && a.UTC == b.UTC && a.Mode == b.Mode &&
         a.Prop == b.Prop && a.Station == b.Station;
}

// Every known contact, by number: the workspace's QSOs first, then the new contacts of the preview
// (which may move as their list grows: only numbers are kept). An open-addressed table finds the
// newest contact of each key (the contact without Grid); the contacts of one key are chained from
// it through `next_`. The whole contact is known exactly when its Grid is on its key's chain, so
// this one look-up serves as the set of whole contacts too.
class ContactIndex {
 public:
  enum class Match { none, same, compatibleGrid };

  ContactIndex(const std::vector<contact>& stored, const std::vector<contact>& added, size_t expected)
      : stored_(stored), added_(added) {
    size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
    slots_.assign(slots, Slot{});
    next_.reserve(expected);
  }

  Match find(const contact& c) const {
    uint64_t h = hashSansGrid(c);
    const Slot& s = slots_[probe(c, h)];
    if (s.head == kEnd) return Match::none;
    bool compatible = false;
    for (uint32_t i = s.head; i != kEnd; i = next_[i]) {
      std::string_view g = at(i).Grid;
      if (g == c.Grid) return Match::same;
      // The same QSO logged once with a 4-character and once with a longer locator.
      if (!g.empty() && !c.Grid.empty() && (g.starts_with(c.Grid) || c.Grid.starts_with(g))) compatible = true;
    }
    return compatible ? Match::compatibleGrid : Match::none;
  }

  // Adds the next contact: the stored ones in their order, then each new one once it is in `added`.
  void addNext() {
    auto id = static_cast<uint32_t>(next_.size());
    const contact& c = at(id);
    if (2 * (count_ + 1) > slots_.size()) grow();
    uint64_t h = hashSansGrid(c);
    Slot& s = slots_[probe(c, h)];
    if (s.head == kEnd) {
      s.hash = static_cast<uint32_t>(h);
      ++count_;
    }
    next_.push_back(s.head);
    s.head = id;
  }

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;
  struct Slot {
    uint32_t hash = 0;
    uint32_t head = kEnd;
  };

  const contact& at(uint32_t id) const { return id < stored_.size() ? stored_[id] : added_[id - stored_.size()]; }

  // The slot of the key of `c`, or the empty slot where it would go.
  size_t probe(const contact& c, uint64_t h) const {
    size_t mask = slots_.size() - 1;
    auto h32 = static_cast<uint32_t>(h);
    for (size_t i = static_cast<size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.head == kEnd || (s.hash == h32 && sameSansGrid(at(s.head), c))) return i;
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.head == kEnd) continue;
      size_t i = static_cast<size_t>(hashSansGrid(at(s.head)) >> 32) & mask;
      while (slots_[i].head != kEnd) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  const std::vector<contact>& stored_;
  const std::vector<contact>& added_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> next_;
  size_t count_ = 0;  // keys in the table
};

void addIssue(importPreview& preview, std::string line) {
  if (preview.issues.size() < maxImportIssues) preview.issues.push_back(std::move(line));
}

// Cleans and classifies records one at a time, in input order.
class Previewer {
 public:
  // `station` is the owner, normalised and valid.
  Previewer(std::string station, const workspace& ws, size_t expected)
      : station_(std::move(station)), known_(ws.QSOs, preview_.contacts, ws.QSOs.size() + expected) {
    for (size_t i = 0; i < ws.QSOs.size(); ++i) known_.addNext();
  }

  std::vector<contact>& contacts() { return preview_.contacts; }

  void add(const contactText& read) {
    ++record_;
    const bool hadStation = !trimSpace(read.Station).empty();
    Result<contact> cleaned = cleanContact(read, station_);
    if (!cleaned.ok()) return reject(preview_, record_, cleaned.error);
    switch (known_.find(cleaned.value)) {
      case ContactIndex::Match::same:
        ++preview_.duplicates;
        return;
      case ContactIndex::Match::compatibleGrid:
        ++preview_.duplicates;
        return addIssue(preview_, "Record " + std::to_string(record_) +
                                      ": same contact with compatible grid precision; existing record retained");
      case ContactIndex::Match::none:
        break;
    }
    preview_.contacts.push_back(std::move(cleaned.value));
    known_.addNext();
    if (!hadStation) ++preview_.ownerAssigned;
    if (preview_.contacts.back().Prop != "EME") ++preview_.notEME;
  }

  importPreview take() { return std::move(preview_); }

 private:
  std::string station_;
  importPreview preview_;  // before the index, which refers to its contacts
  ContactIndex known_;
  int record_ = 0;
};

// The records of an ADIF text straight into the preview.
class PreviewRecords final : public adifRecords {
 public:
  explicit PreviewRecords(Previewer& p) : p_(p) {}
  void record(const contactText& read, size_t consumed, size_t total) override {
    makeRoom(p_.contacts(), consumed, total);
    p_.add(read);
  }

 private:
  Previewer& p_;
};

// Reads and forgets: only the reader's verdict counts.
class Discard final : public adifRecords {
 public:
  void record(const contactText&, size_t, size_t) override {}
};

const char kInvalidOwner[] = "Enter a valid transmitting station callsign";

}  // namespace

void reject(importPreview& preview, int record, const Error& error) {
  ++preview.rejected;
  addIssue(preview, "Record " + std::to_string(record) + ": " + error.text());
}

Result<importPreview> previewContacts(const std::vector<contact>& list, std::string_view owner,
                                      const workspace& ws) {
  std::string station = normalized(owner);
  if (!validCall(station)) return Error::of(kInvalidOwner);
  Previewer p(std::move(station), ws, list.size());
  p.contacts().reserve(list.size());
  for (const contact& read : list) p.add(contactText(read));
  return p.take();
}

Result<importPreview> previewADIF(std::string_view text, std::string_view owner, const workspace& ws) {
  std::string station = normalized(owner);
  if (!validCall(station)) {
    // A fault of the file is reported before one of the owner, as when the file is read first.
    Discard none;
    if (Error e = readADIF(text, none)) return e;
    return Error::of(kInvalidOwner);
  }
  // A contact per 256 bytes or so is the usual density of a log: a first guess for the index only.
  Previewer p(std::move(station), ws, text.size() / 256);
  PreviewRecords records(p);
  if (Error e = readADIF(text, records)) return e;
  return p.take();
}

}  // namespace sky
