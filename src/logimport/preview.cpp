#include "logimport/preview.h"

#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "base/text.h"
#include "logimport/adif.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// A hash of a contact without its Grid: each field's length and bytes, eight at a time; the bytes
// after the last whole eight are taken in words that may overlap (the length fixes which bytes they
// are), so that no field is read a byte at a time.
uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}
uint64_t load64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
uint64_t load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
uint64_t hashField(uint64_t h, std::string_view s) {
  const char* d = s.data();
  const size_t n = s.size();
  if (n <= 8) {  // most fields: one word, the length in its top bits
    uint64_t w = 0;
    if (n >= 4) {
      w = load32(d) | load32(d + n - 4) << 32;
    } else if (n > 0) {
      auto byte = [d](size_t k) { return uint64_t(static_cast<unsigned char>(d[k])); };
      w = byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
    }
    return mix(h, w ^ (uint64_t(n) << 59));
  }
  h = mix(h, n);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) h = mix(h, load64(d + i));
  return i == n ? h : mix(h, load64(d + n - 8));
}
// Two chains of fields side by side, so that their multiplications overlap.
uint64_t hashSansGrid(const contact& c) {
  uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
  a = hashField(a, c.Call);
  b = hashField(b, c.Band);
  a = hashField(a, c.Day);
  b = hashField(b, c.UTC);
  a = hashField(a, c.Mode);
  b = hashField(b, c.Prop);
  a = hashField(a, c.Station);
  return mix(a, b);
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
  // Where a contact's key stands in the table (or would go), for adding the contact just looked up.
  struct Place {
    Match match = Match::none;
    uint64_t hash = 0;
    size_t slot = 0;
  };

  ContactIndex(const std::vector<contact>& stored, const std::vector<contact>& added, size_t expected)
      : stored_(stored), added_(added) {
    size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
    slots_.assign(slots, Slot{});
    reserveCounted(next_, expected);
  }

  // Indexes the stored contacts, in their order. The table is far larger than the caches: the slot
  // of a contact a few places ahead is fetched while the current one is placed.
  void addStored() {
    constexpr size_t kAhead = 8;
    uint64_t hashes[kAhead];
    size_t n = stored_.size();
    for (size_t i = 0; i < n && i < kAhead; ++i) hashes[i] = ahead(stored_[i]);
    for (size_t i = 0; i < n; ++i) {
      uint64_t h = hashes[i % kAhead];
      if (i + kAhead < n) hashes[i % kAhead] = ahead(stored_[i + kAhead]);
      Place p{Match::none, h, 0};
      p.slot = probe(stored_[i], h);
      addNext(p);
    }
  }

  // The hash of `c`'s key, its slot asked for in the cache meanwhile.
  uint64_t hashAhead(const contact& c) const { return ahead(c); }

  // `hash` is hashAhead(c).
  Place find(const contact& c, uint64_t hash) const {
    Place p;
    p.hash = hash;
    p.slot = probe(c, p.hash);
    const Slot& s = slots_[p.slot];
    if (s.head == kEnd) return p;
    bool compatible = false;
    for (uint32_t i = s.head; i != kEnd; i = next_[i]) {
      std::string_view g = at(i).Grid;
      if (g == c.Grid) {
        p.match = Match::same;
        return p;
      }
      // The same QSO logged once with a 4-character and once with a longer locator.
      if (!g.empty() && !c.Grid.empty() && (g.starts_with(c.Grid) || c.Grid.starts_with(g))) compatible = true;
    }
    if (compatible) p.match = Match::compatibleGrid;
    return p;
  }

  // Adds the next contact (the stored ones first, then each new one once it is in `added`), whose
  // place `find` gave, nothing having been added since.
  void addNext(Place p) {
    auto id = static_cast<uint32_t>(next_.size());
    if (slots_[p.slot].head == kEnd) {
      if (2 * (count_ + 1) > slots_.size()) {
        grow();
        p.slot = probe(at(id), p.hash);
      }
      slots_[p.slot].hash = static_cast<uint32_t>(p.hash);
      ++count_;
    }
    Slot& s = slots_[p.slot];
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
  size_t home(uint64_t h) const { return static_cast<size_t>(h >> 32) & (slots_.size() - 1); }

  uint64_t ahead(const contact& c) const {
    uint64_t h = hashSansGrid(c);
    __builtin_prefetch(&slots_[home(h)]);
    return h;
  }

  // The slot of the key of `c`, or the empty slot where it would go.
  size_t probe(const contact& c, uint64_t h) const {
    size_t mask = slots_.size() - 1;
    auto h32 = static_cast<uint32_t>(h);
    for (size_t i = home(h);; i = (i + 1) & mask) {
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
      size_t i = home(hashSansGrid(at(s.head)));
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
    known_.addStored();
  }

  std::vector<contact>& contacts() { return preview_.contacts; }

  // The record is cleaned in its place at the end of the list and taken off again unless it is new.
  void add(const contactText& read) {
    ++record_;
    const std::string_view station = read.Station;
    const auto first = static_cast<unsigned char>(station.empty() ? 0 : station.front());
    const bool hadStation = (first > 0x20 && first < 0x80) || !trimSpace(station).empty();
    std::vector<contact>& list = preview_.contacts;
    contact& c = list.emplace_back();
    buildContact(read, station_, c);
    const uint64_t hash = known_.hashAhead(c);  // the index is far larger than the caches
    if (Error e = judgeContact(c, station_)) {
      list.pop_back();
      return reject(preview_, record_, e);
    }
    ContactIndex::Place place = known_.find(c, hash);
    switch (place.match) {
      case ContactIndex::Match::same:
        list.pop_back();
        ++preview_.duplicates;
        return;
      case ContactIndex::Match::compatibleGrid:
        list.pop_back();
        ++preview_.duplicates;
        return addIssue(preview_, "Record " + std::to_string(record_) +
                                      ": same contact with compatible grid precision; existing record retained");
      case ContactIndex::Match::none:
        break;
    }
    known_.addNext(place);
    if (!hadStation) ++preview_.ownerAssigned;
    if (c.Prop != "EME") ++preview_.notEME;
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
  reserveCounted(p.contacts(), list.size());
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
