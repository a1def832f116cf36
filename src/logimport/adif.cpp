#include "logimport/adif.h"

#include <algorithm>
#include <array>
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

uint64_t nameHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the units
  NameUnits units(name);
  for (uint32_t u; units.next(u);) {
    h ^= u;
    h *= 1099511628211ull;
  }
  return h;
}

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

// The fields a contact is built from, then the two markers.
enum Field { kCall, kBand, kFreq, kDate, kTime, kMode, kSubmode, kProp, kGrid, kStation, kFieldCount };
enum Marker { kEOH = kFieldCount, kEOR, kOther };
constexpr std::string_view kNames[] = {"CALL",    "BAND",      "FREQ",       "QSO_DATE",         "TIME_ON", "MODE",
                                       "SUBMODE", "PROP_MODE", "GRIDSQUARE", "STATION_CALLSIGN", "EOH",     "EOR"};

struct KnownNames {
  std::array<uint64_t, std::size(kNames)> hash{};
  KnownNames() {
    for (size_t i = 0; i < std::size(kNames); ++i) hash[i] = nameHash(kNames[i]);
  }
  int classify(std::string_view name, uint64_t h) const {
    for (size_t i = 0; i < hash.size(); ++i)
      if (hash[i] == h && compareNames(name, kNames[i]) == 0) return static_cast<int>(i);
    return kOther;
  }
};

// The fields of the record being read. Duplicates are found by sorting the names when the record
// (or the reading) ends: the same answer as checking each field on arrival, since any later event
// comes after every name read so far, and never quadratic however many fields a record holds.
class Record {
 public:
  void clear() {
    names_.clear();
    present_ = 0;
  }
  bool empty() const { return names_.empty(); }
  void add(std::string_view name, uint64_t h, int field, std::string_view value) {
    names_.push_back({h, static_cast<uint32_t>(names_.size()), name});
    if (field < kFieldCount) {
      values_[field] = value;
      present_ |= 1u << field;
    }
  }
  bool has(Field f) const { return (present_ >> f) & 1u; }
  std::string_view value(Field f) const { return has(f) ? values_[f] : std::string_view(); }

  // The name whose second occurrence came first, if any name occurs twice.
  std::optional<std::string_view> firstDuplicate() {
    if (names_.size() < 2) return std::nullopt;
    std::sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) {
      if (a.hash != b.hash) return a.hash < b.hash;
      int c = compareNames(a.text, b.text);
      return c != 0 ? c < 0 : a.index < b.index;
    });
    const Name* best = nullptr;
    for (size_t i = 1; i < names_.size(); ++i) {
      const Name& prev = names_[i - 1];
      const Name& cur = names_[i];
      bool sameAsPrev = prev.hash == cur.hash && compareNames(prev.text, cur.text) == 0;
      bool secondOfGroup = sameAsPrev && (i < 2 || names_[i - 2].hash != prev.hash ||
                                          compareNames(names_[i - 2].text, prev.text) != 0);
      if (secondOfGroup && (!best || cur.index < best->index)) best = &cur;
    }
    if (!best) return std::nullopt;
    return best->text;
  }

 private:
  struct Name {
    uint64_t hash;
    uint32_t index;
    std::string_view text;
  };
  std::vector<Name> names_;
  std::array<std::string_view, kFieldCount> values_{};
  uint32_t present_ = 0;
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

contact buildContact(const Record& r) {
  contact c;
  c.Call = r.value(kCall);
  if (r.has(kBand)) {
    // A band and a frequency that disagree give no band, so that cleaning rejects the record.
    std::string_view b = bandAlias(r.value(kBand)), f = freqBand(r.value(kFreq));
    c.Band = !f.empty() && f != b ? std::string_view() : b;
  } else {
    c.Band = freqBand(r.value(kFreq));
  }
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
  explicit Reader(std::string_view text) : text_(text) {}

  Result<std::vector<contact>> run() {
    const char* p = text_.data();
    const size_t n = text_.size();
    size_t pos = 0;
    for (;;) {
      const void* lt = pos < n ? std::memchr(p + pos, '<', n - pos) : nullptr;
      if (!lt) break;
      size_t open = static_cast<size_t>(static_cast<const char*>(lt) - p);
      const void* gt = std::memchr(p + open + 1, '>', n - open - 1);
      if (!gt) return fail("Unterminated ADIF tag");
      size_t close = static_cast<size_t>(static_cast<const char*>(gt) - p);
      pos = close + 1;
      if (Error e = tag(text_.substr(open + 1, close - open - 1), pos)) return failWith(std::move(e));
    }
    if (!record_.empty()) return fail("Incomplete ADIF record: missing EOR");
    if (contacts_.empty()) return fail("No complete ADIF records");
    return {std::move(contacts_), Error()};
  }

 private:
  // One tag; `pos` is just after its ">" and moves past a field's value.
  Error tag(std::string_view inner, size_t& pos) {
    size_t c1 = inner.find(':');
    size_t parts = 1;
    std::string_view lengthText;
    if (c1 != std::string_view::npos) {
      size_t c2 = inner.find(':', c1 + 1);
      parts = c2 == std::string_view::npos ? 2 : inner.find(':', c2 + 1) == std::string_view::npos ? 3 : 4;
      lengthText = inner.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
    }
    std::string_view name = trimSpace(inner.substr(0, c1));
    uint64_t h = nameHash(name);
    int kind = known_.classify(name, h);

    if (kind == kEOH || kind == kEOR) {
      if (parts > 1) return Error::of("Invalid ADIF delimiter");
      if (Error e = duplicateCheck()) return e;
      if (kind == kEOH) {
        if (headerSeen_ || !contacts_.empty()) return Error::of("Unexpected EOH");
        headerSeen_ = true;
      } else {
        if (record_.empty()) return Error::of("Empty ADIF record");
        contacts_.push_back(buildContact(record_));
      }
      record_.clear();  // the header's fields are dropped with it
      return Error();
    }

    if (parts < 2 || parts > 3 || name.empty()) return Error::of("Invalid ADIF field");
    size_t length = 0;
    if (!fieldLength(lengthText, text_.size() - pos, length)) return Error::of("Invalid ADIF field length");
    record_.add(name, h, kind, text_.substr(pos, length));
    pos += length;
    return Error();
  }

  Error duplicateCheck() {
    if (auto dup = record_.firstDuplicate()) return Error::of("Duplicate ADIF field " + normalized(*dup));
    return Error();
  }

  // A duplicated field read before the failure is the earlier fault, so it is the one reported.
  Result<std::vector<contact>> failWith(Error e) {
    if (Error dup = duplicateCheck()) e = std::move(dup);
    return {{}, std::move(e)};
  }
  Result<std::vector<contact>> fail(const char* text) { return failWith(Error::of(text)); }

  std::string_view text_;
  const KnownNames known_;
  Record record_;
  bool headerSeen_ = false;
  std::vector<contact> contacts_;
};

}  // namespace

Result<std::vector<contact>> parseADIF(std::string_view text) { return Reader(text).run(); }

}  // namespace sky
