#include "logimport/adif.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/text.h"
#include "base/unicode.h"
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

// A key of a normalised name, taken in constant time from its length and its first and last eight
// bytes. Names with equal keys are compared in full.
uint64_t head8(std::string_view s) {
  uint64_t w = 0;
  if (s.size() >= 8) {
    std::memcpy(&w, s.data(), 8);
  } else {  // built in a register: a short copy through memory would stall the load that follows
    for (size_t i = 0; i < s.size(); ++i) w |= uint64_t(static_cast<unsigned char>(s[i])) << (8 * i);
  }
  return w;
}
uint64_t tail8(std::string_view s) {
  uint64_t w = 0;
  if (s.size() > 8) std::memcpy(&w, s.data() + s.size() - 8, 8);
  return w;
}
uint64_t nameKey(uint64_t length, uint64_t head, uint64_t tail) {
  uint64_t k = (length * 0x9E3779B97F4A7C15ull) ^ head;
  k = ((k ^ (k >> 29)) * 0xBF58476D1CE4E5B9ull) ^ tail;
  k = (k ^ (k >> 32)) * 0x94D049BB133111EBull;
  return k ^ (k >> 29);
}

// Eight ASCII bytes upper-cased at once.
uint64_t upper8(uint64_t x) {
  uint64_t fromA = x + 0x1F1F1F1F1F1F1F1Full;   // high bit set where a byte is 'a' or above
  uint64_t pastZ = x + 0x0505050505050505ull;   // high bit set where a byte is past 'z'
  return x - (((fromA ^ pastZ) & 0x8080808080808080ull) >> 2);
}

// The high bit of every byte of `w` that equals `c` (the eight bytes of `c` repeated), and of no other.
uint64_t bytesEqual(uint64_t w, uint64_t c) {
  uint64_t v = w ^ c;
  return ~(((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | v | 0x7F7F7F7F7F7F7F7Full);
}

bool asciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
unsigned char asciiUpper(unsigned char c) { return static_cast<unsigned char>(c - ((static_cast<unsigned>(c - 'a') < 26u) << 5)); }

// A tag name as it stands in the text, trimmed, with the key of its normalised form. Names in ASCII
// (nearly all) take a short way that gives the same key and the same equality; for those of at most
// 16 bytes, the upper-cased first and last eight bytes are the whole name.
struct TagName {
  std::string_view text;
  uint64_t key = 0;
  uint64_t head = 0, tail = 0;  // upper-cased
  bool ascii = true;

  static TagName of(std::string_view raw) {
    TagName n;
    size_t b = 0, e = raw.size();
    while (b < e && asciiSpace(static_cast<unsigned char>(raw[b]))) ++b;
    while (e > b && asciiSpace(static_cast<unsigned char>(raw[e - 1]))) --e;
    n.text = std::string_view(raw.data() + b, e - b);
    uint64_t head = head8(n.text), tail = tail8(n.text);
    bool high = ((head | tail) & 0x8080808080808080ull) != 0;
    if (n.text.size() > 16)
      for (char c : n.text.substr(8, n.text.size() - 16)) high |= static_cast<unsigned char>(c) >= 0x80;
    if (high) return unicode(raw);  // outside ASCII, white space and upper-casing follow Unicode
    n.head = upper8(head);
    n.tail = upper8(tail);
    n.key = nameKey(n.text.size(), n.head, n.tail);
    return n;
  }

  // Kept out of line, so that the short way above is inlined and its result stays in registers.
  [[gnu::noinline]] static TagName unicode(std::string_view raw) {
    TagName n;
    n.text = trimSpace(raw);
    n.ascii = std::all_of(n.text.begin(), n.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string upper = upperCase(n.text);
    n.head = head8(upper);
    n.tail = tail8(upper);
    n.key = nameKey(upper.size(), n.head, n.tail);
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
    if (text.size() <= 16) return head == o.head && tail == o.tail;
    return compare(o) == 0;
  }
};

// The fields a contact is built from, then the two markers.
enum Field { kCall, kBand, kFreq, kDate, kTime, kMode, kSubmode, kProp, kGrid, kStation, kFieldCount };
enum Marker { kEOH = kFieldCount, kEOR, kOther };
constexpr std::string_view kNames[] = {"CALL",    "BAND",      "FREQ",       "QSO_DATE",         "TIME_ON", "MODE",
                                       "SUBMODE", "PROP_MODE", "GRIDSQUARE", "STATION_CALLSIGN", "EOH",     "EOR"};

// The known names in a small open-addressed table by key.
struct KnownNames {
  static constexpr size_t kSlots = 64;
  std::array<TagName, std::size(kNames)> names{};
  std::array<int8_t, kSlots> slot{};
  KnownNames() {
    slot.fill(-1);
    for (size_t i = 0; i < std::size(kNames); ++i) {
      names[i] = TagName::of(kNames[i]);
      size_t at = names[i].key % kSlots;
      while (slot[at] >= 0) at = (at + 1) % kSlots;
      slot[at] = static_cast<int8_t>(i);
    }
  }
  int classify(const TagName& name) const {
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
  // False when the name is already in a small record.
  bool add(const TagName& name, int field, std::string_view value) {
    uint64_t bit = uint64_t(1) << (name.key >> 58);  // a name whose bit is clear is surely new
    if (names_.size() < kCheckedOnArrival && (seen_ & bit)) {
      for (const Name& n : names_)
        if (n.name == name) return false;
    }
    seen_ |= bit;
    names_.push_back({name, static_cast<uint32_t>(names_.size())});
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
      if (a.name.key != b.name.key) return a.name.key < b.name.key;
      int c = a.name.compare(b.name);
      return c != 0 ? c < 0 : a.index < b.index;
    });
    auto same = [](const Name& a, const Name& b) { return a.name == b.name; };
    const Name* best = nullptr;
    for (size_t i = 1; i < names_.size(); ++i) {
      bool secondOfGroup = same(names_[i - 1], names_[i]) && (i < 2 || !same(names_[i - 2], names_[i - 1]));
      if (secondOfGroup && (!best || names_[i].index < best->index)) best = &names_[i];
    }
    if (!best) return std::nullopt;
    return best->name.text;
  }

 private:
  static constexpr size_t kCheckedOnArrival = 32;
  struct Name {
    TagName name;
    uint32_t index;
  };
  std::vector<Name> names_;
  std::array<std::string_view, kFieldCount> values_{};
  uint32_t present_ = 0;
  uint64_t seen_ = 0;
};

// A length exactly as written: an optional sign and decimal digits, nothing else. Fails when it is
// negative or longer than `remaining`, without ever overflowing.
bool fieldLength(std::string_view s, size_t remaining, size_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  uint64_t v = 0;
  bool tooLong = false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    unsigned d = static_cast<unsigned>(s[i] - '0');
    if (tooLong) continue;
    if (v > (UINT64_MAX - d) / 10) tooLong = true;
    else if ((v = v * 10 + d) > remaining) tooLong = true;
  }
  if (tooLong || (negative && v != 0)) return false;
  out = static_cast<size_t>(v);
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
      // One walk to the ">" notes where the first three ":" stand, eight bytes at a time.
      size_t colon[3] = {0, 0, 0}, colons = 0, close = open + 1;
      for (;;) {
        if (close + 8 > n) {  // the last few bytes of the text
          for (; close < n && p[close] != '>'; ++close)
            if (p[close] == ':' && colons < 3) colon[colons++] = close;
          break;
        }
        uint64_t w;
        std::memcpy(&w, p + close, 8);
        uint64_t ends = bytesEqual(w, 0x3E3E3E3E3E3E3E3Eull), colonBits = bytesEqual(w, 0x3A3A3A3A3A3A3A3Aull);
        if (ends) colonBits &= (ends & (0 - ends)) - 1;  // only the colons in front of the ">"
        for (; colonBits && colons < 3; colonBits &= colonBits - 1)
          colon[colons++] = close + static_cast<size_t>(std::countr_zero(colonBits) / 8);
        if (ends) {
          close += static_cast<size_t>(std::countr_zero(ends) / 8);
          break;
        }
        close += 8;
      }
      if (close >= n) return fail("Unterminated ADIF tag");
      pos = close + 1;
      if (Error e = tag(open, close, colon, colons, pos)) return failWith(std::move(e));
    }
    if (!record_.empty()) return fail("Incomplete ADIF record: missing EOR");
    if (records_ == 0) return fail("No complete ADIF records");
    return Error();
  }

 private:
  // The tag between `open` and `close`, split into 1 + `colons` parts (4 meaning more than three);
  // `pos` is just after its ">" and moves past a field's value.
  Error tag(size_t open, size_t close, const size_t (&colon)[3], size_t colons, size_t& pos) {
    size_t parts = colons + 1;
    size_t nameEnd = colons ? colon[0] : close;
    // Every position here is already known to lie inside the text: no checked substr.
    TagName name = TagName::of(piece(open + 1, nameEnd));
    int kind = known_.classify(name);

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
    size_t lengthEnd = colons >= 2 ? colon[1] : close;
    std::string_view lengthText = piece(colon[0] + 1, lengthEnd);
    size_t length = 0;
    if (!fieldLength(lengthText, text_.size() - pos, length)) return Error::of("Invalid ADIF field length");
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

// The records kept as contacts.
class Collect final : public adifRecords {
 public:
  void record(const contactText& read, size_t consumed, size_t total) override {
    makeRoom(list, consumed, total);
    contact& c = list.emplace_back();  // filled in place: no contact is built only to be moved
    c.Call = read.Call;
    c.Band = read.Band;
    c.Day = read.Day;
    c.UTC = read.UTC;
    c.Mode = read.Mode;
    c.Prop = read.Prop;
    c.Grid = read.Grid;
    c.Station = read.Station;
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
  if (predicted > 2.0 * static_cast<double>(out.size())) out.reserve(static_cast<size_t>(predicted));
}

Error readADIF(std::string_view text, adifRecords& sink) { return Reader(text, sink).run(); }

Result<std::vector<contact>> parseADIF(std::string_view text) {
  Collect records;
  if (Error e = readADIF(text, records)) return e;
  return std::move(records.list);
}

}  // namespace sky
