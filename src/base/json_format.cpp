// Re-formatting stored JSON text: compacting and re-indenting. Both are plain byte walks over text that
// has been validated before; on any other text they still stay within bounds and end.
#include <algorithm>
#include <array>

#include "base/json.h"
#include "base/json_scanner.h"

namespace sky::json {
namespace {

using detail::isSpace;

// Index just past the string that starts at t[i] (the opening quote).
size_t stringEnd(std::string_view t, size_t i) {
  ++i;
  while (i < t.size() && t[i] != '"') i += t[i] == '\\' ? 2 : 1;
  return std::min(i + 1, t.size());
}

// Calls f with each run of bytes that compacting keeps.
template <class F>
void keptRuns(std::string_view t, F&& f) {
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && isSpace(t[i])) ++i;
    size_t start = i;
    while (i < t.size() && !isSpace(t[i])) i = t[i] == '"' ? stringEnd(t, i) : i + 1;
    if (i > start) f(t.substr(start, i - start));
  }
}

// Bytes inside a string that need a closer look when copying: the end, escapes, and the characters
// written escaped (<, >, & and the first byte of U+2028/U+2029).
constexpr auto kStringSpecial = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'"', '\\', '<', '>', '&', '\xE2'}) t[c] = true;
  return t;
}();

// Copies the string at t[i] with the HTML-safe escapes; returns the index past it.
size_t putString(Sink& out, std::string_view t, size_t i) {
  size_t start = i++;
  for (;;) {
    while (i < t.size() && !kStringSpecial[static_cast<unsigned char>(t[i])]) ++i;
    if (i >= t.size()) break;
    char c = t[i];
    if (c == '"') {
      ++i;
      break;
    }
    if (c == '\\') {
      i += 2;
      continue;
    }
    std::string_view escape;
    size_t len = 1;
    if (c == '<') escape = "\\u003c";
    else if (c == '>') escape = "\\u003e";
    else if (c == '&') escape = "\\u0026";
    else if (i + 2 < t.size() && t[i + 1] == '\x80' && (t[i + 2] == '\xA8' || t[i + 2] == '\xA9')) {
      escape = t[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      len = 3;
    }
    if (escape.empty()) {
      ++i;
      continue;
    }
    out.put(t.substr(start, i - start));
    out.put(escape);
    i += len;
    start = i;
  }
  i = std::min(i, t.size());
  out.put(t.substr(start, i - start));
  return i;
}

bool isStructural(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"'; }

class StringSink : public Sink {
 public:
  StringSink() : Sink(SIZE_MAX) {}
  std::string text() { return std::move(buf_); }  // never drained: the chunk size is unbounded

 protected:
  void take(std::string_view) override {}
};

}  // namespace

size_t compactSize(std::string_view validText) {
  size_t n = 0;
  keptRuns(validText, [&](std::string_view run) { n += run.size(); });
  return n;
}

void appendCompact(std::string& out, std::string_view validText) {
  keptRuns(validText, [&](std::string_view run) { out.append(run); });
}

Result<std::string> compact(std::string_view text) {
  Result<std::string> r;
  r.error = validate(text);
  if (r.ok()) {
    r.value.reserve(compactSize(text));
    appendCompact(r.value, text);
  }
  return r;
}

void Sink::newline(int depth) {
  buf_.push_back('\n');
  buf_.append(2 * static_cast<size_t>(std::max(depth, 0)), ' ');
  if (buf_.size() >= chunk_) drain();
}

void Sink::drain() {
  if (buf_.empty()) return;
  written_ += buf_.size();
  take(buf_);
  buf_.clear();
}

void writeIndented(Sink& out, std::string_view t, int depth) {
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    switch (c) {
      case '{':
      case '[': {
        char close = c == '{' ? '}' : ']';
        size_t j = i + 1;
        while (j < t.size() && isSpace(t[j])) ++j;
        out.put(c);
        if (j < t.size() && t[j] == close) {  // empty: stays on one line
          out.put(close);
          i = j + 1;
        } else {
          out.newline(++depth);
          i = j;
        }
        break;
      }
      case '}':
      case ']':
        out.newline(--depth);
        out.put(c);
        ++i;
        break;
      case ',':
        out.put(',');
        out.newline(depth);
        ++i;
        break;
      case ':':
        out.put(std::string_view(": "));
        ++i;
        break;
      case '"':
        i = putString(out, t, i);
        break;
      default:
        if (isSpace(c)) {
          while (i < t.size() && isSpace(t[i])) ++i;
        } else {  // a number or literal
          size_t start = i;
          while (i < t.size() && !isSpace(t[i]) && !isStructural(t[i])) ++i;
          out.put(t.substr(start, i - start));
        }
    }
  }
}

Result<std::string> indent(std::string_view text) {
  Result<std::string> r;
  r.error = validate(text);
  if (r.ok()) {
    StringSink sink;
    writeIndented(sink, text, 0);
    r.value = sink.text();
  }
  return r;
}

}  // namespace sky::json
