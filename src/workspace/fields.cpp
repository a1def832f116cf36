#include "workspace/fields.h"

#include <charconv>
#include <cstdint>

#include "base/text.h"

namespace sky {
namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isUpper(c) || isDigit(c); }
bool inRange(char c, char lo, char hi) { return c >= lo && c <= hi; }

bool allAlnum(std::string_view s) {
  for (char c : s)
    if (!isAlnum(c)) return false;
  return true;
}

struct Alias {
  std::string_view text, band;
};
constexpr Alias kAliases[] = {
    {"6M", "50"},    {"4M", "70"},    {"2M", "144"},   {"1.25M", "222"},
    {"70CM", "432"}, {"33CM", "902"}, {"23CM", "1296"}, {"1.2G", "1296"},
};

struct FreqRange {
  unsigned from, to;  // MHz, whole
  std::string_view band;
};
constexpr FreqRange kRanges[] = {
    {50, 54, "50"},     {70, 71, "70"},     {144, 148, "144"},   {222, 225, "222"},
    {420, 450, "432"},  {902, 928, "902"},  {1240, 1300, "1296"},
};

// An optional sign, digits with an optional fraction, an optional exponent: nothing else (no
// hexadecimal form, no "inf" or "nan", no white space inside).
bool decimalNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// A plain decimal of at most 15 digits, "DIGITS[.DIGITS]" (nearly every frequency as logged): its
// digits as a whole number and how many of them follow the point.
bool shortDecimal(std::string_view s, uint64_t& digits, unsigned& scale) {
  constexpr size_t kMaxDigits = 15;
  if (s.empty() || !isDigit(s.front()) || s.size() > kMaxDigits + 1) return false;
  uint64_t v = 0;
  size_t point = s.size();
  for (size_t i = 0; i < s.size(); ++i) {
    if (isDigit(s[i])) v = v * 10 + static_cast<unsigned>(s[i] - '0');
    else if (s[i] == '.' && point == s.size()) point = i;
    else return false;
  }
  if (point == s.size() && s.size() > kMaxDigits) return false;
  digits = v;
  scale = point == s.size() ? 0 : static_cast<unsigned>(s.size() - point - 1);
  return true;
}

// White space trimmed as Unicode defines it, without decoding when the ends are plain ASCII.
std::string_view trimmedText(std::string_view s) {
  auto plain = [](char c) { return c > ' ' && c < 0x7F; };
  if (!s.empty() && plain(s.front()) && plain(s.back())) return s;
  return trimSpace(s);
}

}  // namespace

bool validBand(std::string_view text) {
  for (std::string_view b : bands)
    if (b == text) return true;
  return false;
}

std::string_view bandAlias(std::string_view text) {
  // Every name is ASCII of at most 5 bytes without I or S, the only letters that a character outside
  // ASCII upper-cases to; so only short ASCII texts need looking at.
  std::string_view trimmed = trimmedText(text);
  char upper[5];
  if (trimmed.size() > sizeof upper) return {};
  for (size_t i = 0; i < trimmed.size(); ++i) {
    char c = trimmed[i];
    if (static_cast<unsigned char>(c) >= 0x80) return {};
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  std::string_view n(upper, trimmed.size());
  for (const Alias& a : kAliases)
    if (a.text == n) return a.band;
  for (std::string_view b : bands)
    if (b == n) return b;
  return {};
}

std::string_view freqBand(std::string_view text) {
  std::string_view s = trimmedText(text);
  uint64_t digits = 0;
  unsigned scale = 0;
  if (shortDecimal(s, digits, scale)) {
    // Compared exactly, in units of the last digit. The nearest double of such a number lies in a
    // band exactly when the number does: fifteen digits cannot come within a rounding step of a
    // band's whole-megahertz ends.
    uint64_t unit = 1;
    for (unsigned i = 0; i < scale; ++i) unit *= 10;
    for (const FreqRange& r : kRanges)
      if (r.from * unit <= digits && digits <= r.to * unit) return r.band;
    return {};
  }
  if (!decimalNumber(s)) return {};
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Out of range means an infinity or a vanishing value: neither lies in any band.
  if (ec != std::errc() || end != s.data() + s.size()) return {};
  for (const FreqRange& r : kRanges)
    if (r.from <= value && value <= r.to) return r.band;
  return {};
}

bool hasLetterPrefix(std::string_view text) {
  size_t last = text.size();
  while (last > 0 && !isDigit(text[last - 1])) --last;
  if (last == 0) return false;
  for (size_t i = 0; i + 1 < last; ++i)
    if (isUpper(text[i])) return true;
  return false;
}

namespace detail {

bool matchBase(std::string_view s) {
  // The final letters [A-Z]{1,5} must be the whole trailing run of letters, since a digit stands
  // in front of them.
  size_t letters = 0;
  while (letters < s.size() && isUpper(s[s.size() - 1 - letters])) ++letters;
  if (letters < 1 || letters > 5 || letters == s.size()) return false;
  size_t digitAt = s.size() - letters - 1;
  if (!isDigit(s[digitAt])) return false;
  return digitAt >= 1 && digitAt <= 4 && allAlnum(s.substr(0, digitAt));
}

bool matchCall(std::string_view s) {
  size_t slash = s.find('/');
  if (slash == std::string_view::npos) return matchBase(s);
  std::string_view suffix = s.substr(slash + 1);
  return matchBase(s.substr(0, slash)) && !suffix.empty() && suffix.size() <= 8 && allAlnum(suffix);
}

bool matchGrid(std::string_view s) {
  if (s.size() != 4 && s.size() != 6 && s.size() != 8) return false;
  if (!inRange(s[0], 'A', 'R') || !inRange(s[1], 'A', 'R') || !isDigit(s[2]) || !isDigit(s[3])) return false;
  if (s.size() >= 6 && (!inRange(s[4], 'A', 'X') || !inRange(s[5], 'A', 'X'))) return false;
  if (s.size() == 8 && (!isDigit(s[6]) || !isDigit(s[7]))) return false;
  return true;
}

}  // namespace detail

std::optional<TextSpan> TokenPattern::find(std::string_view text, size_t from) const {
  size_t i = from;
  while (i < text.size() && !isAlnum(text[i])) ++i;
  if (i >= text.size()) return std::nullopt;
  size_t start = i;
  while (i < text.size() && isAlnum(text[i])) ++i;
  // Each "/" joins the next run only when a run follows it.
  while (i + 1 < text.size() && text[i] == '/' && isAlnum(text[i + 1])) {
    ++i;
    while (i < text.size() && isAlnum(text[i])) ++i;
  }
  return TextSpan{start, i - start};
}

bool validCall(std::string_view text) {
  if (text.size() > 24) return false;
  if (gridPattern.matches(text)) return false;  // a locator is never a callsign
  if (callPattern.matches(text) && hasLetterPrefix(text.substr(0, text.find('/')))) return true;
  // PREFIX/CALL: the prefix is judged by its length alone and may be empty.
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view prefix = text.substr(0, slash), call = text.substr(slash + 1);
  if (call.find('/') != std::string_view::npos) return false;
  return prefix.size() <= 8 && basePattern.matches(call) && hasLetterPrefix(call);
}

}  // namespace sky
