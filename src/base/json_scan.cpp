#include <array>
#include <cstdio>
#include <cstring>

#include "base/json.h"
#include "base/json_scanner.h"

namespace sky::json {
namespace detail {
namespace {

std::string at(size_t pos) { return " at offset " + std::to_string(pos); }

// 'x' for a printable ASCII character, else the byte in hex.
std::string what(unsigned char b) {
  if (b >= 0x20 && b < 0x7F) return std::string("character '") + static_cast<char>(b) + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", b);
  return std::string("byte ") + hex;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool Scanner::endOfInput() {
  error = Error::of("unexpected end of JSON input" + at(s.size()));
  return false;
}

bool Scanner::invalid(const char* context) {
  error = Error::of("invalid " + what(static_cast<unsigned char>(s[pos])) + " " + context + at(pos));
  return false;
}

bool Scanner::expectEnd() {
  skipSpace();
  return atEnd() || invalid("after top-level value");
}

bool Scanner::wrongKind(const char* wanted) {
  size_t start = pos;
  if (!value(kMaxDepth)) return false;
  error = Error::of(std::string("expected ") + wanted + ", found " + describe(kindAt(s[start])) + at(start));
  return false;
}

bool Scanner::string() {
  ++pos;  // the opening quote
  for (;;) {
    pos = scan::plainEnd(s, pos);
    if (atEnd()) return endOfInput();
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') return invalid("in string literal");
    if (++pos >= s.size()) return endOfInput();
    switch (s[pos]) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
        ++pos;
        break;
      case 'u':
        ++pos;
        for (int i = 0; i < 4; ++i, ++pos) {
          if (atEnd()) return endOfInput();
          if (!isHex(s[pos])) return invalid("in \\u hexadecimal character escape");
        }
        break;
      default:
        return invalid("in string escape code");
    }
  }
}

bool Scanner::number() {
  auto digits = [&] {
    while (pos < s.size() && isDigit(s[pos])) ++pos;
  };
  auto needDigit = [&] {
    if (atEnd()) return endOfInput();
    if (!isDigit(s[pos])) return invalid("in numeric literal");
    return true;
  };
  if (s[pos] == '-') ++pos;
  if (!needDigit()) return false;
  if (s[pos] == '0') ++pos;
  else digits();
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    if (!needDigit()) return false;
    digits();
  }
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    if (!needDigit()) return false;
    digits();
  }
  return true;
}

bool Scanner::literal(std::string_view word) {
  for (char c : word) {
    if (atEnd()) return endOfInput();
    if (s[pos] != c) {
      std::string context = "in literal " + std::string(word);
      return invalid(context.c_str());
    }
    ++pos;
  }
  return true;
}

bool Scanner::scalar() {
  switch (s[pos]) {
    case '"': return string();
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    default:
      if (s[pos] == '-' || isDigit(s[pos])) return number();
      return invalid("looking for beginning of value");
  }
}

bool Scanner::key() {
  if (atEnd()) return endOfInput();
  if (s[pos] != '"') return invalid("looking for beginning of object key string");
  if (!string()) return false;
  skipSpace();
  if (atEnd()) return endOfInput();
  if (s[pos] != ':') return invalid("after object key");
  ++pos;
  return true;
}

bool Scanner::value(int maxDepth) {
  char open[kMaxDepth];  // '{' or '[' per level: the stack lives here, not in call frames
  int depth = 0;
  outerCommas = 0;
  size_t elementStart = 0;
  bool taken = false;  // the element that just ended went to `elements` already
  for (;;) {
    // A value is expected at pos.
    skipSpace();
    if (atEnd()) return endOfInput();
    if (depth == 1 && elements && open[0] == '[') elementStart = pos;
    char c = s[pos];
    if (c == '{' || c == '[') {
      if (depth >= maxDepth) {
        error = Error::of("JSON nesting deeper than " + std::to_string(kMaxDepth) + " levels" + at(pos));
        return false;
      }
      if (c == '{' && depth == 1 && open[0] == '[' && flatRoad) {
        // Most elements of a record array are flat objects: checked by the quicker road in one go. Any
        // other object is read below from its start, as if the road had not been tried.
        int members = 0;
        size_t end = flatObjectAt(s, pos, elements ? flatRoom : nullptr, members);
        if (end != std::string_view::npos) {
          if (elements) {
            elements->flat(s.substr(pos, end - pos), flatRoom, members);
            taken = true;
          }
          pos = end;
          goto valueEnded;
        }
      }
      open[depth++] = c;
      ++pos;
      skipSpace();
      if (atEnd()) return endOfInput();
      if (s[pos] == (c == '{' ? '}' : ']')) {
        ++pos;
        --depth;
      } else if (c == '[') {
        continue;
      } else {
        if (!key()) return false;
        continue;
      }
    } else if (!scalar()) {
      return false;
    }
    // A value ended: close what it completes, up to the next value. At depth 1 that value was an
    // element of the outermost container.
  valueEnded:
    for (;;) {
      if (depth == 0) return true;
      if (depth == 1 && elements && open[0] == '[' && !taken) elements->other(s.substr(elementStart, pos - elementStart));
      taken = false;
      skipSpace();
      if (atEnd()) return endOfInput();
      bool inObject = open[depth - 1] == '{';
      c = s[pos];
      if (c == ',') {
        ++pos;
        outerCommas += depth == 1;
        if (inObject) {
          skipSpace();
          if (!key()) return false;
        }
        break;
      }
      if (c == (inObject ? '}' : ']')) {
        ++pos;
        --depth;
        continue;
      }
      return invalid(inObject ? "after object key:value pair" : "after array element");
    }
  }
}

Kind kindAt(char first) {
  switch (first) {
    case 'n': return Kind::Null;
    case 't': case 'f': return Kind::Bool;
    case '"': return Kind::String;
    case '[': return Kind::Array;
    case '{': return Kind::Object;
    default: return Kind::Number;
  }
}

}  // namespace detail

using detail::Scanner;

const char* describe(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "?";
}

Error validate(std::string_view text) {
  Scanner sc{text};
  sc.skipSpace();
  if (sc.value(kMaxDepth)) sc.expectEnd();
  return sc.error;
}

Error detail::validateWithoutFlatRoad(std::string_view text) {
  Scanner sc{text};
  sc.flatRoad = false;
  sc.skipSpace();
  if (sc.value(kMaxDepth)) sc.expectEnd();
  return sc.error;
}

Result<Kind> kind(std::string_view text) {
  Result<Kind> r;
  r.error = validate(text);
  if (r.ok()) r.value = detail::kindAt(text[text.find_first_not_of(" \t\n\r")]);
  return r;
}

namespace {

enum State { kStart, kAfter, kDone, kValue };

// Moves past what stands before the next element of an array or object: its opener when nothing was
// read yet, else the comma after the last element. True when an element (or a member's key) follows
// at sc.pos; false at the closer, checked to end the text, or with sc.error set.
bool elementFollows(Scanner& sc, int state, char open, char close, const char* wanted, const char* after) {
  sc.skipSpace();
  if (sc.atEnd()) return sc.endOfInput();
  char c = sc.s[sc.pos];
  if (state == kStart) {
    if (c != open) return sc.wrongKind(wanted);
    ++sc.pos;
    sc.skipSpace();
    if (sc.atEnd()) return sc.endOfInput();
    if (sc.s[sc.pos] != close) return true;  // the first element
  } else if (c == ',') {
    ++sc.pos;
    sc.skipSpace();
    return true;
  } else if (c != close) {
    return sc.invalid(after);
  }
  ++sc.pos;  // the closer
  sc.expectEnd();
  return false;
}

}  // namespace

bool ArrayReader::next(std::string_view& element) {
  if (state_ == kDone) return false;
  Scanner sc{text_, pos_};
  if (elementFollows(sc, state_, '[', ']', "an array", "after array element")) {
    size_t start = sc.pos;
    if (sc.value(kMaxDepth - 1)) {
      element = text_.substr(start, sc.pos - start);
      pos_ = sc.pos;
      state_ = kAfter;
      return true;
    }
  }
  error_ = sc.error;
  state_ = kDone;
  return false;
}

bool ObjectReader::next(std::string& key, std::string_view& value) {
  return nextKey(key) && nextValue(value);
}

bool ObjectReader::nextKey(std::string& key) {
  if (state_ == kDone) return false;
  Scanner sc{text_, pos_};
  if (elementFollows(sc, state_, '{', '}', "an object", "after object key:value pair")) {
    size_t keyStart = sc.pos;
    if (sc.key()) {
      size_t keyEnd = text_.rfind('"', sc.pos - 1);  // the closing quote, before white space and ':'
      key.clear();
      detail::decodeString(text_.substr(keyStart + 1, keyEnd - keyStart - 1), key);
      pos_ = sc.pos;
      state_ = kValue;
      return true;
    }
  }
  error_ = sc.error;
  state_ = kDone;
  return false;
}

bool ObjectReader::nextValue(std::string_view& value, ElementSink* elements) {
  if (state_ != kValue) return false;
  Scanner sc{text_, pos_};
  FlatMember room[kFlatMembers];
  sc.elements = elements;
  sc.flatRoom = room;
  sc.skipSpace();
  size_t start = sc.pos;
  if (sc.value(kMaxDepth - 1)) {
    valueSize_ = 0;
    if (text_[start] == '[' || text_[start] == '{') {
      char inner = text_[text_.find_first_not_of(" \t\n\r", start + 1)];
      if (inner != ']' && inner != '}') valueSize_ = sc.outerCommas + 1;
    }
    value = text_.substr(start, sc.pos - start);
    pos_ = sc.pos;
    state_ = kAfter;
    return true;
  }
  error_ = sc.error;
  state_ = kDone;
  return false;
}

namespace detail {

namespace {

// A string without escapes or control characters, from its opening quote at i: the index past its
// closing quote, or npos. `ascii`: its content is ASCII too (keys and most values are), which the
// reader of a value may want to know.
inline size_t plainStringEnd(std::string_view t, size_t i, bool& ascii) {
  i = scan::asciiPlainEnd(t, i + 1);
  ascii = i < t.size() && t[i] == '"';
  if (!ascii) i = scan::plainEnd(t, i);
  return i < t.size() && t[i] == '"' ? i + 1 : std::string_view::npos;
}

}  // namespace

size_t flatObjectAt(std::string_view t, size_t i, FlatMember* out, int& count) {
  constexpr size_t kNot = std::string_view::npos;
  const size_t n = t.size();
  const char* const s = t.data();
  // Views are made from the data directly: every index below is already known to be within the text.
  auto view = [s](size_t from, size_t to) { return std::string_view(s + from, to - from); };
  int members = 0;
  count = 0;
  if (i >= n || s[i] != '{') return kNot;
  i = scan::spaceEnd(t, i + 1);
  if (i < n && s[i] == '}') return i + 1;
  for (;;) {
    if (members == kFlatMembers || i >= n || s[i] != '"') return kNot;
    bool ascii = false;
    size_t end = plainStringEnd(t, i, ascii);
    if (end == kNot || !ascii) return kNot;
    std::string_view key = view(i + 1, end - 1);
    i = scan::spaceEnd(t, end);
    if (i >= n || s[i] != ':') return kNot;
    i = scan::spaceEnd(t, i + 1);
    if (i >= n) return kNot;
    const size_t valueStart = i;
    const char c = s[i];
    ascii = false;
    if (c == '"') {
      i = plainStringEnd(t, i, ascii);
      if (i == kNot) return kNot;
    } else if (c == 'n') {
      if (t.substr(i, 4) != "null") return kNot;
      i += 4;
    } else {
      // -?(0|[1-9][0-9]*), and nothing of a fraction or exponent after it (checked below).
      if (c == '-') ++i;
      if (i >= n || !isDigit(s[i])) return kNot;
      if (s[i++] != '0')
        while (i < n && isDigit(s[i])) ++i;
    }
    if (out) out[members] = {key, view(valueStart, i), ascii};
    count = ++members;
    i = scan::spaceEnd(t, i);
    if (i >= n) return kNot;
    if (s[i] == '}') return i + 1;
    if (s[i] != ',') return kNot;  // also a fraction, an exponent or a literal running on
    i = scan::spaceEnd(t, i + 1);
  }
}

}  // namespace detail

int flatObject(std::string_view t, FlatMember (&out)[kFlatMembers]) {
  int count = 0;
  size_t end = detail::flatObjectAt(t, scan::spaceEnd(t, 0), out, count);
  return end != std::string_view::npos && scan::spaceEnd(t, end) == t.size() ? count : -1;
}

Result<std::vector<Member>> objectMembers(std::string_view text) {
  Result<std::vector<Member>> r;
  ObjectReader reader(text);
  Member m;
  while (reader.next(m.key, m.value)) r.value.push_back(m);
  r.error = reader.error();
  if (!r.ok()) r.value.clear();
  return r;
}

Result<std::vector<std::string_view>> arrayElements(std::string_view text) {
  Result<std::vector<std::string_view>> r;
  ArrayReader reader(text);
  std::string_view element;
  while (reader.next(element)) r.value.push_back(element);
  r.error = reader.error();
  if (!r.ok()) r.value.clear();
  return r;
}

}  // namespace sky::json
