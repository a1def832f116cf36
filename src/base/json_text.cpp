// Strings and integers: quoting, unquoting and reading whole numbers.
#include <cstring>
#include <limits>

#include "base/json.h"
#include "base/json_scanner.h"
#include "base/unicode.h"

namespace sky::json {
namespace detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a hex digit the scanner has already checked: anything not 0-9 or a-f is read as an
// upper-case letter.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

char32_t hex4(std::string_view s, size_t pos) {
  char32_t v = 0;
  // Four hex digits, most significant first: "00e9" gives 0xE9. The caller makes sure four bytes
  // are there.
  for (size_t i = 0; i < 4; ++i) v = v * 16 + static_cast<char32_t>(hexValue(s[pos + i]));
  return v;
}

// Index of the first byte from `pos` on that is a backslash or not ASCII, or s.size(); a machine word
// at a time where it can.
size_t asciiEnd(std::string_view s, size_t pos) {
  // kOnes has 0x01 in every byte and kHighs 0x80, so one multiplication spreads a byte value over
  // the whole word.
  constexpr size_t kOnes = ~size_t(0) / 255, kHighs = kOnes * 0x80;
  while (pos + sizeof(size_t) <= s.size()) {
    size_t v;
    std::memcpy(&v, s.data() + pos, sizeof v);
    size_t backslash = v ^ (kOnes * '\\');
    // Stops at a word holding a byte with its top bit set or a backslash: XOR with backslashes
    // turns a backslash to zero, and (x - ones) & ~x & highs is non-zero when some byte of x is
    // zero. The byte loop below then finds the exact index.
    if ((v & kHighs) | ((backslash - kOnes) & ~backslash & kHighs)) break;
    pos += sizeof v;
  }
  while (pos < s.size() && static_cast<unsigned char>(s[pos]) < 0x80 && s[pos] != '\\') ++pos;
  return pos;
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void decodeString(std::string_view in, std::string& out) {
  size_t i = 0;
  while (i < in.size()) {
    // Copy the longest run that needs no decoding in one piece.
    size_t run = asciiEnd(in, i);
    out.append(in.substr(i, run - i));
    i = run;
    if (i >= in.size()) break;
    if (in[i] != '\\') {
      size_t len = 0;
      // Bytes of 0x80 and up are copied unchanged when they form valid UTF-8; an invalid sequence
      // becomes U+FFFD.
      char32_t c = decodeUtf8(in, i, len);
      if (c == kInvalidUtf8) appendUtf8(out, kReplacement);
      else out.append(in.substr(i, len));
      i += len;
      continue;
    }
    if (i + 1 >= in.size()) break;  // a lone backslash at the end: only in text that was never checked
    char e = in[i + 1];
    i += 2;
    switch (e) {
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        if (i + 4 > in.size()) return;
        char32_t c = hex4(in, i);
        i += 4;
        if (isHighSurrogate(c) && i + 6 <= in.size() && in[i] == '\\' && in[i + 1] == 'u') {
          char32_t low = hex4(in, i + 2);
          if (isLowSurrogate(low)) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        // A surrogate still alone here, high or low, has no UTF-8 form and is written as U+FFFD.
        appendUtf8(out, (isHighSurrogate(c) || isLowSurrogate(c)) ? kReplacement : c);
        break;
      }
      default: out.push_back(e); break;  // " \ /
    }
  }
}

}  // namespace detail

void appendQuoted(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b >= 0x80) {
      size_t len = 0;
      char32_t c = decodeUtf8(s, i, len);
      if (c == kInvalidUtf8) appendUtf8(out, 0xFFFD);
      else if (c == 0x2028) out.append("\\u2028");
      else if (c == 0x2029) out.append("\\u2029");
      else out.append(s.substr(i, len));
      i += len;
      continue;
    }
    switch (b) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        // Control characters must be escaped; <, > and & are, so that the text is safe inside HTML.
        if (b < 0x20 || b == '<' || b == '>' || b == '&') {
          out.append("\\u00");
          out.push_back(kHex[b >> 4]);
          out.push_back(kHex[b & 15]);
        } else {
          out.push_back(static_cast<char>(b));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void appendUnquoted(std::string& out, std::string_view validString) {
  if (validString.size() >= 2 && validString.front() == '"' && validString.back() == '"') {  // as readers hand out
    detail::decodeString(validString.substr(1, validString.size() - 2), out);
    return;
  }
  // Otherwise the text between the first and the last quote is decoded; with fewer than two quotes
  // begin is not before end, and nothing is appended.
  size_t begin = validString.find('"');
  size_t end = validString.rfind('"');
  if (begin < end && end != std::string_view::npos)
    detail::decodeString(validString.substr(begin + 1, end - begin - 1), out);
}

std::string quote(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  appendQuoted(out, utf8);
  return out;
}

Result<std::string> unquote(std::string_view text) {
  Result<std::string> r;
  detail::Scanner sc{text};
  sc.skipSpace();
  size_t start = sc.pos;
  if (sc.atEnd()) sc.endOfInput();
  else if (text[start] != '"') sc.wrongKind("a string");
  else if (sc.string()) {
    // pos is past the closing quote, so the inside is end - start - 2 bytes: for "ab" in quotes at
    // start 0, end is 4 and the inside is substr(1, 2).
    size_t end = sc.pos;
    // Trailing text is rejected before anything is decoded, so r.value is filled only on success.
    if (sc.expectEnd()) {
      detail::decodeString(text.substr(start + 1, end - start - 2), r.value);
      return r;
    }
  }
  r.error = sc.error;
  return r;
}

Result<int64_t> integer(std::string_view text) {
  Result<int64_t> r;
  // The usual stored year: a few digits, no sign or a minus, no leading zero, nothing around them.
  {
    // i is 1 after a leading minus, else 0.
    size_t i = !text.empty() && text[0] == '-';
    size_t digits = text.size() - i;
    // At most 18 digits stay below 10^18, so this loop cannot overflow; anything else goes to the
    // general check below.
    if (digits >= 1 && digits <= 18 && (digits == 1 || text[i] != '0')) {
      int64_t v = 0;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
      // Only when every byte after the sign was a digit; "12a" stops early and falls through.
      if (i == text.size()) {
        r.value = text[0] == '-' ? -v : v;
        return r;
      }
    }
  }
  Result<Kind> k = kind(text);
  if (!k.ok()) {
    return k.error;
  }
  if (k.value != Kind::Number) {
    return Error::of(std::string("expected an integer, found ") + describe(k.value));
  }
  // The number without its surrounding white space; `shown` is cut to 40 bytes for the messages.
  size_t begin = text.find_first_not_of(" \t\n\r");
  std::string_view num = text.substr(begin, text.find_last_not_of(" \t\n\r") + 1 - begin);
  std::string shown(num.substr(0, 40));
  if (num.size() > 40) shown += "...";
  if (num.find_first_of(".eE") != std::string_view::npos) {
    return Error::of("expected an integer, found the number " + shown);
  }
  bool negative = num[0] == '-';
  // Accumulate towards the negative side, which holds one more value than the positive side.
  int64_t v = 0;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  for (size_t i = negative ? 1 : 0; i < num.size(); ++i) {
    int d = num[i] - '0';
    // v*10 - d stays at or above kMin exactly when v >= (kMin + d) / 10 rounded up; C++ division
    // truncates towards zero, which for this negative quotient is rounding up.
    if (v < (kMin + d) / 10) {
      return Error::of("integer out of range: " + shown);
    }
    v = v * 10 - d;
  }
  // 9223372036854775808 accumulates to exactly kMin, which is valid only with a minus sign, since
  // its negation does not fit.
  if (!negative && v == kMin) {
    return Error::of("integer out of range: " + shown);
  }
  r.value = negative ? v : -v;
  return r;
}

}  // namespace sky::json
