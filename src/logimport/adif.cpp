#include "logimport/adif.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/text.h"
#include "base/unicode.h"
#include "logimport/tag_marks.h"
#include "platform/large_pages.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// Tag names are compared as `normalized` would make them, but without building that text for every
// tag: a name is walked as a sequence of upper-cased characters (a byte that is not UTF-8 stands for
// itself, marked so that it equals no character).
class NameUnits {
 public:
  explicit NameUnits(std::string_view s) : s_(s) {}
  bool next(uint32_t& unit) {
    if (i_ >= s_.size()) return false;
    unsigned char b = static_cast<unsigned char>(s_[i_]);
    if (b < 0x80) {
      unit = (b >= 'a' && b <= 'z') ? b - 32u : b;
      ++i_;
      return true;
    }
    size_t len = 0;
    char32_t c = decodeUtf8(s_, i_, len);
    unit = c == kInvalidUtf8 ? (0x80000000u | b) : static_cast<uint32_t>(simpleUpper(c));
    i_ += len;
    return true;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// <0, 0, >0 as the normalised names order.
int compareNames(std::string_view a, std::string_view b) {
  NameUnits ua(a), ub(b);
  for (;;) {
    uint32_t x = 0, y = 0;
    bool hx = ua.next(x), hy = ub.next(y);
    if (!hx || !hy) return int(hx) - int(hy);
    if (x != y) return x < y ? -1 : 1;
  }
}

// The names are read as little-endian words: a word's low bytes come first in the text.
static_assert(std::endian::native == std::endian::little);

// The bytes of `s` (at most eight) in a word, zero above them.
uint64_t bytesOf(std::string_view s) {
  char b[8] = {};
  std::memcpy(b, s.data(), s.size());
  uint64_t w;
  std::memcpy(&w, b, 8);
  return w;
}
// The words of a normalised name: up to 16 bytes, the bytes themselves, zero-padded; longer ones,
// their first and last eight bytes.
void wordsOf(std::string_view s, uint64_t& lo, uint64_t& hi) {
  if (s.size() <= 16) {
    lo = bytesOf(s.substr(0, 8));
    hi = s.size() > 8 ? bytesOf(s.substr(8)) : 0;
  } else {
    std::memcpy(&lo, s.data(), 8);
    std::memcpy(&hi, s.data() + s.size() - 8, 8);
  }
}
// The low `bytes` bytes of a word (none for zero or less, all eight from eight on).
uint64_t lowBytes(ptrdiff_t bytes) {
  if (bytes <= 0) return 0;
  return bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * bytes)) - 1;
}
// A key of a normalised name from its length and words; names with equal keys are compared in full.
uint64_t nameKey(uint64_t length, uint64_t lo, uint64_t hi) {
  uint64_t k = (lo * 0x9E3779B97F4A7C15ull) ^ (hi * 0xC2B2AE3D27D4EB4Full) ^ length;
  k *= 0x94D049BB133111EBull;
  return k ^ (k >> 31);
}

// Eight ASCII bytes upper-cased at once.
uint64_t upper8(uint64_t x) {
  uint64_t fromA = x + 0x1F1F1F1F1F1F1F1Full;   // high bit set where a byte is 'a' or above
  uint64_t pastZ = x + 0x0505050505050505ull;   // high bit set where a byte is past 'z'
  return x - (((fromA ^ pastZ) & 0x8080808080808080ull) >> 2);
}

unsigned char asciiUpper(unsigned char c) { return static_cast<unsigned char>(c - ((static_cast<unsigned>(c - 'a') < 26u) << 5)); }

// A tag name as it stands in the text, trimmed, with the words and key of its normalised form.
// Names of at most 16 ASCII bytes without white space (nearly all) come from the tag's window
// already upper-cased: their words are the whole name.
struct TagName {
  uint64_t key;
  uint64_t lo, hi;
  std::string_view text;
  bool ascii;

  // `lo` and `hi` hold the bytes of `text`, at most 16 of them, all plain ASCII, zero beyond.
  static TagName plain(std::string_view text, uint64_t lo, uint64_t hi) {
    TagName n;
    n.text = text;
    n.ascii = true;
    n.lo = upper8(lo);
    n.hi = upper8(hi);
    n.key = nameKey(text.size(), n.lo, n.hi);
    return n;
  }

  // Any name: white space trimmed and upper-casing as Unicode has them where it is not ASCII (an
  // ASCII name is upper-cased in its words alone).
  static TagName of(std::string_view raw) {
    TagName n;
    n.text = trimSpace(raw);
    n.ascii = std::all_of(n.text.begin(), n.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (n.ascii) {
      wordsOf(n.text, n.lo, n.hi);
      n.lo = upper8(n.lo);
      n.hi = upper8(n.hi);
      n.key = nameKey(n.text.size(), n.lo, n.hi);
    } else {
      std::string upper = upperCase(n.text);
      wordsOf(upper, n.lo, n.hi);
      n.key = nameKey(upper.size(), n.lo, n.hi);
    }
    return n;
  }

  // The order of the normalised names (for ASCII names: by upper-cased bytes, the same order).
  int compare(const TagName& o) const {
    if (!ascii || !o.ascii) return compareNames(text, o.text);
    for (size_t i = 0; i < text.size() && i < o.text.size(); ++i) {
      unsigned char x = asciiUpper(static_cast<unsigned char>(text[i]));
      unsigned char y = asciiUpper(static_cast<unsigned char>(o.text[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    return text.size() == o.text.size() ? 0 : text.size() < o.text.size() ? -1 : 1;
  }

  bool operator==(const TagName& o) const {
    if (key != o.key) return false;
    if (!ascii || !o.ascii) return compareNames(text, o.text) == 0;
    if (text.size() != o.text.size()) return false;
    if (text.size() <= 16) return lo == o.lo && hi == o.hi;
    return compare(o) == 0;
  }
};

// The fields a contact is built from, then the two markers.
enum Field { kCall, kBand, kFreq, kDate, kTime, kMode, kSubmode, kProp, kGrid, kStation, kFieldCount };
enum Marker { kEOH = kFieldCount, kEOR, kOther };
constexpr std::string_view kNames[] = {"CALL",    "BAND",      "FREQ",       "QSO_DATE",         "TIME_ON", "MODE",
                                       "SUBMODE", "PROP_MODE", "GRIDSQUARE", "STATION_CALLSIGN", "EOH",     "EOR"};

// The known names, all plain ASCII of at most 16 bytes. A name of that kind (nearly every one) is
// looked up in a direct-mapped table by its first word, whose multiplier is chosen so that no two
// known names share a slot: one comparison, no probing. Any other name, which may still upper-case
// to a known one, is looked up by its key in a small open-addressed table.
struct KnownNames {
  static constexpr size_t kSlots = 64;
  std::array<TagName, std::size(kNames)> names{};
  std::array<int8_t, kSlots> slot{};
  struct Plain {
    uint64_t lo = 0, hi = 0;
    size_t size = SIZE_MAX;  // matches no name
    int kind = kOther;
  };
  std::array<Plain, kSlots> plain{};
  uint64_t multiplier = 0x9E3779B97F4A7C15ull;

  KnownNames() {
    slot.fill(-1);
    for (size_t i = 0; i < std::size(kNames); ++i) {
      names[i] = TagName::of(kNames[i]);
      size_t at = names[i].key % kSlots;
      while (slot[at] >= 0) at = (at + 1) % kSlots;
      slot[at] = static_cast<int8_t>(i);
    }
    for (;;) {  // a few tries at most: twelve names in 64 slots
      plain.fill(Plain{});
      bool apart = true;
      for (size_t i = 0; i < std::size(kNames) && apart; ++i) {
        Plain& p = plain[plainSlot(names[i].lo)];
        apart = p.kind == kOther;
        p = {names[i].lo, names[i].hi, names[i].text.size(), static_cast<int>(i)};
      }
      if (apart) break;
      multiplier = multiplier * 6364136223846793005ull + 1442695040888963407ull;
      multiplier |= 1;
    }
  }
  size_t plainSlot(uint64_t lo) const { return static_cast<size_t>((lo * multiplier) >> 58); }

  int classify(const TagName& name) const {
    if (name.ascii && name.text.size() <= 16) {
      const Plain& p = plain[plainSlot(name.lo)];
      return p.lo == name.lo && p.hi == name.hi && p.size == name.text.size() ? p.kind : kOther;
    }
    for (size_t at = name.key % kSlots; slot[at] >= 0; at = (at + 1) % kSlots)
      if (names[slot[at]] == name) return slot[at];
    return kOther;
  }
};

// The fields of the record being read. A name is checked against the earlier ones on arrival while
// the record is small; past that, duplicates are found by sorting the names when the record (or the
// reading) ends. Both give the same answer, the name whose second occurrence came first, since any
// later event comes after every name read so far; and no record, however many fields it holds,
// costs quadratic work.
class Record {
 public:
  void clear() {
    names_.clear();
    present_ = 0;
    seen_ = 0;
  }
  bool empty() const { return names_.empty(); }
  // False when the name is already in a small record. Only the key and the text of a name are kept:
  // names are compared in full only when their keys are equal.
  bool add(const TagName& name, int field, std::string_view value) {
    // Two bits of the key: a name with either of its bits clear is surely new.
    const uint64_t bits = uint64_t(1) << (name.key >> 58) | uint64_t(1) << ((name.key >> 52) & 63);
    if (names_.size() < kCheckedOnArrival && (seen_ & bits) == bits) {
      for (const Name& n : names_)
        if (n.key == name.key && compareNames(n.text(), name.text) == 0) return false;
    }
    seen_ |= bits;
    names_.push_back({name.key, name.text.data(), name.text.size(), static_cast<uint32_t>(names_.size())});
    if (field < kFieldCount) {
      values_[field] = value;
      present_ |= 1u << field;
    }
    return true;
  }
  bool has(Field f) const { return (present_ >> f) & 1u; }
  std::string_view value(Field f) const { return has(f) ? values_[f] : std::string_view(); }

  // The name whose second occurrence came first among those not checked on arrival, if any.
  std::optional<std::string_view> firstDuplicate() {
    if (names_.size() <= kCheckedOnArrival) return std::nullopt;
    std::sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) {
      if (a.key != b.key) return a.key < b.key;
      int c = compareNames(a.text(), b.text());
      return c != 0 ? c < 0 : a.index < b.index;
    });
    auto same = [](const Name& a, const Name& b) { return a.key == b.key && compareNames(a.text(), b.text()) == 0; };
    const Name* best = nullptr;
    for (size_t i = 1; i < names_.size(); ++i) {
      bool secondOfGroup = same(names_[i - 1], names_[i]) && (i < 2 || !same(names_[i - 2], names_[i - 1]));
      if (secondOfGroup && (!best || names_[i].index < best->index)) best = &names_[i];
    }
    if (!best) return std::nullopt;
    return best->text();
  }

 private:
  static constexpr size_t kCheckedOnArrival = 32;
  struct Name {
    uint64_t key;
    const char* start;
    size_t size;
    uint32_t index;
    std::string_view text() const { return std::string_view(start, size); }
  };
  std::vector<Name> names_;
  std::array<std::string_view, kFieldCount> values_{};
  uint32_t present_ = 0;
  uint64_t seen_ = 0;
};

// A length exactly as written: an optional sign and decimal digits, nothing else. Fails when it is
// negative or longer than `remaining`. No text comes near 2^59 bytes: a value checked against that
// bound at every digit cannot overflow.
[[gnu::noinline]] bool anyFieldLength(std::string_view s, size_t remaining, size_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  const uint64_t limit = std::min<uint64_t>(remaining, uint64_t(1) << 59);
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (v <= limit) v = v * 10 + static_cast<unsigned>(s[i] - '0');
  }
  if (v > limit || (negative && v != 0)) return false;
  out = static_cast<size_t>(v);
  return true;
}

// The same, lengths of one or two digits (nearly all) taken on the spot.
bool fieldLength(std::string_view s, size_t remaining, size_t& out) {
  const auto d0 = static_cast<unsigned>(s.empty() ? 0xFF : static_cast<unsigned char>(s[0]) - '0');
  size_t v;
  if (s.size() == 1 && d0 < 10) {
    v = d0;
  } else if (s.size() == 2 && d0 < 10 && static_cast<unsigned>(static_cast<unsigned char>(s[1]) - '0') < 10) {
    v = d0 * 10 + static_cast<unsigned>(static_cast<unsigned char>(s[1]) - '0');
  } else {
    return anyFieldLength(s, remaining, out);
  }
  if (v > remaining) return false;
  out = v;
  return true;
}

// The fields of a finished record as the contact they make.
contactText contactOf(const Record& r) {
  contactText c;
  if (r.has(kBand)) {
    // A band and a frequency that disagree give no band, so that cleaning rejects the record.
    std::string_view b = bandAlias(r.value(kBand)), f = freqBand(r.value(kFreq));
    c.Band = !f.empty() && f != b ? std::string_view() : b;
  } else {
    c.Band = freqBand(r.value(kFreq));
  }
  c.Call = r.value(kCall);
  c.Day = r.value(kDate);
  c.UTC = r.value(kTime);
  c.Mode = r.has(kSubmode) ? r.value(kSubmode) : r.value(kMode);
  c.Prop = r.value(kProp);
  c.Grid = r.value(kGrid);
  c.Station = r.value(kStation);
  return c;
}

// Where a tag stands: its "<" and ">", the first three ":" between them (`colons` of them, three
// meaning three or more) and its name.
struct Tag {
  size_t open, close;
  size_t colon[3];
  size_t colons;
  TagName name;
};

using MarksOf = adifscan::TagMarks (*)(const char*);

template <MarksOf marksOf>
class Reader {
 public:
  Reader(std::string_view text, adifRecords& sink) : text_(text), sink_(sink) {}

  Error run() {
    const char* p = text_.data();
    const size_t n = text_.size();
    size_t pos = 0;
    for (;;) {
      // The next tag mostly follows within a byte or two of the last value.
      size_t open = pos;
      while (open < n && open < pos + 4 && p[open] != '<') ++open;
      if (open < n && p[open] != '<') {
        const void* lt = std::memchr(p + open, '<', n - open);
        open = lt ? static_cast<size_t>(static_cast<const char*>(lt) - p) : n;
      }
      if (open >= n) break;
      Tag t;
      t.open = open;
      t.colons = 0;
      if (!shortTag(t) && !longTag(t)) return fail("Unterminated ADIF tag");
      pos = t.close + 1;
      if (Error e = tag(t, pos)) return failWith(std::move(e));
    }
    if (!record_.empty()) return fail("Incomplete ADIF record: missing EOR");
    if (records_ == 0) return fail("No complete ADIF records");
    return Error();
  }

 private:
  // A tag whose ">" lies within the window after its "<" (nearly all), found from the window's marks.
  bool shortTag(Tag& t) const {
    const size_t first = t.open + 1;
    const char* w = text_.data() + first;
    char padded[adifscan::kWindow];
    if (text_.size() - first < adifscan::kWindow) {  // the end of the text: a window padded with zeros
      std::memset(padded, 0, sizeof padded);
      std::memcpy(padded, w, text_.size() - first);
      w = padded;
    }
    const adifscan::TagMarks m = marksOf(w);
    if (!m.close) return false;
    t.close = first + static_cast<size_t>(std::countr_zero(m.close));
    for (uint32_t c = m.colon & ((m.close & (0 - m.close)) - 1); c && t.colons < 3; c &= c - 1)
      t.colon[t.colons++] = first + static_cast<size_t>(std::countr_zero(c));
    const size_t length = (t.colons ? t.colon[0] : t.close) - first;
    const std::string_view name = piece(first, first + length);
    if (length == 0 || length > 16 || (m.odd & ((uint32_t(1) << length) - 1))) {
      t.name = TagName::of(name);
    } else {
      uint64_t lo, hi;
      std::memcpy(&lo, w, 8);
      std::memcpy(&hi, w + 8, 8);
      const auto bytes = static_cast<ptrdiff_t>(length);
      t.name = TagName::plain(name, lo & lowBytes(bytes), hi & lowBytes(bytes - 8));
    }
    return true;
  }

  // Any other tag, walked byte by byte; false when no ">" ends it.
  bool longTag(Tag& t) const {
    const char* p = text_.data();
    const void* gt = std::memchr(p + t.open + 1, '>', text_.size() - t.open - 1);
    if (!gt) return false;
    t.close = static_cast<size_t>(static_cast<const char*>(gt) - p);
    for (size_t i = t.open + 1; i < t.close && t.colons < 3; ++i)
      if (p[i] == ':') t.colon[t.colons++] = i;
    t.name = TagName::of(piece(t.open + 1, t.colons ? t.colon[0] : t.close));
    return true;
  }

  // The tag `t`, split into 1 + `t.colons` parts (4 meaning more than three); `pos` is just after its
  // ">" and moves past a field's value.
  Error tag(const Tag& t, size_t& pos) {
    const size_t parts = t.colons + 1;
    const TagName& name = t.name;
    const int kind = known_.classify(name);

    if (kind == kEOH || kind == kEOR) {
      if (parts > 1) return Error::of("Invalid ADIF delimiter");
      if (Error e = duplicateCheck()) return e;
      if (kind == kEOH) {
        if (headerSeen_ || records_ != 0) return Error::of("Unexpected EOH");
        headerSeen_ = true;
      } else {
        if (record_.empty()) return Error::of("Empty ADIF record");
        ++records_;
        sink_.record(contactOf(record_), pos, text_.size());
      }
      record_.clear();  // the header's fields are dropped with it
      return Error();
    }

    if (parts < 2 || parts > 3 || name.text.empty()) return Error::of("Invalid ADIF field");
    // Every position here is already known to lie inside the text: no checked substr.
    const size_t lengthEnd = t.colons >= 2 ? t.colon[1] : t.close;
    size_t length = 0;
    if (!fieldLength(piece(t.colon[0] + 1, lengthEnd), text_.size() - pos, length))
      return Error::of("Invalid ADIF field length");
    if (!record_.add(name, kind, piece(pos, pos + length))) return duplicate(name.text);
    pos += length;
    return Error();
  }

  std::string_view piece(size_t from, size_t to) const { return std::string_view(text_.data() + from, to - from); }

  static Error duplicate(std::string_view name) { return Error::of("Duplicate ADIF field " + normalized(name)); }
  Error duplicateCheck() {
    if (auto dup = record_.firstDuplicate()) return duplicate(*dup);
    return Error();
  }

  // A duplicated field read before the failure is the earlier fault, so it is the one reported.
  Error failWith(Error e) {
    if (Error dup = duplicateCheck()) e = std::move(dup);
    return e;
  }
  Error fail(const char* text) { return failWith(Error::of(text)); }

  std::string_view text_;
  adifRecords& sink_;
  const KnownNames known_;
  Record record_;
  bool headerSeen_ = false;
  size_t records_ = 0;
};

template <MarksOf marksOf>
Error readWith(std::string_view text, adifRecords& sink) {
  return Reader<marksOf>(text, sink).run();
}

// The records kept as contacts.
class Collect final : public adifRecords {
 public:
  void record(const contactText& read, size_t consumed, size_t total) override {
    makeRoom(list, consumed, total);
    read.copyTo(list.emplace_back());  // filled in place: no contact is built only to be moved
  }
  std::vector<contact> list;
};

}  // namespace

// The prediction is trusted only up to about twice the text's size in contacts, so that a text whose
// first records mislead cannot make it reserve much more.
void makeRoom(std::vector<contact>& out, size_t consumed, size_t total) {
  constexpr size_t kFirst = 64;  // records enough to judge their typical size by
  if (out.size() < out.capacity() || out.size() < kFirst || consumed == 0) return;
  double predicted = static_cast<double>(out.size()) * static_cast<double>(total) / static_cast<double>(consumed);
  predicted *= 1.0625;  // records vary: a little slack rather than one more growth at the end
  double limit = 2.0 * static_cast<double>(total) / sizeof(contact);
  predicted = std::min(predicted, limit);
  if (predicted > 2.0 * static_cast<double>(out.size())) {
    out.reserve(static_cast<size_t>(predicted));
    platform::preferLargePages(out.data() + out.size(), (out.capacity() - out.size()) * sizeof(contact));
  }
}

Error readADIF(std::string_view text, adifRecords& sink) {
#ifdef SKY_SCAN_X86
  if (scan::haveSse2()) return readWith<adifscan::marksSse2>(text, sink);
#endif
  return readWith<adifscan::marksWord>(text, sink);
}

std::vector<adifKernel> adifKernels() {
  std::vector<adifKernel> all{{"word", readWith<adifscan::marksWord>}};
#ifdef SKY_SCAN_X86
  if (scan::haveSse2()) all.push_back({"sse2", readWith<adifscan::marksSse2>});
#endif
  return all;
}

Result<std::vector<contact>> parseADIF(std::string_view text) {
  Collect records;
  if (Error e = readADIF(text, records)) return e;
  return std::move(records.list);
}

}  // namespace sky
