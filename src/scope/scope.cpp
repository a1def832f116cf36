/*
 * Parses the operator's scope mode, event name and date text into a comparisonScope of half-open
 * UTC windows sorted by start, and answers questions about a finished scope. parseScope splits the
 * input into lines and each line into '/'-separated boundaries. It checks each line's shape for
 * the mode, then reads start and end through parseBoundary, which pushes an end past the day or
 * second it names. contains, label and description read only the stored Windows, Mode, Name and
 * Input, and a scope with no windows stands for the whole history. qTime turns a QSO's own Day and
 * UTC text into an instant for checks against a scope.
 */
#include "scope/scope.h"

#include <algorithm>

#include "base/text.h"

namespace sky {

namespace {

// Each mode is compared by content with its scopeModes entry, so callers must pass exactly one of
// those five texts.
const std::string_view kAll = scopeModes[0];
const std::string_view kDate = scopeModes[1];
const std::string_view kRange = scopeModes[2];
const std::string_view kSince = scopeModes[3];
const std::string_view kEvent = scopeModes[4];

constexpr size_t kMaxInput = 8192;
constexpr size_t kMaxName = 100;
constexpr size_t kMaxEventLines = 64;

// Keeps empty parts: "a/" gives "a" and "", and an empty text gives one empty part, so blank lines
// and missing boundaries reach the checks below.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(from));
      return parts;
    }
    parts.push_back(s.substr(from, at - from));
    from = at + 1;
  }
}

Result<comparisonScope> refuse(const char* message) { return Error::of(message); }

// The checks that one line of the given mode must pass before its boundaries are read.
const char* lineShapeError(std::string_view mode, std::string_view line, size_t parts) {
  // Tested first for every mode, so "a/b/c" is refused with this message before any mode rule
  // applies.
  if (parts > 2) return "Use start / end";
  if (mode == kDate && (parts != 1 || line.size() != 10)) return "Enter a single UTC date: YYYY-MM-DD";
  if (mode == kRange && parts != 2) return "Enter start / end";
  if (mode == kSince && parts != 1) return "Enter a single start date/time";
  // An event line of two parts has no length rule; a single-part event line must be a bare 10-byte
  // date.
  if (mode == kEvent && parts == 1 && line.size() != 10)
    return "An event line must be a date or start / end";
  return nullptr;
}

}  // namespace

Result<instant> parseBoundary(std::string_view text, bool end) {
  text = trimSpace(text);
  if (text.size() == 10) {
    Result<date> d = readIsoDate(text);
    if (!d.ok()) return d.error;
    instant t = midnight(d.value);
    return end ? t + std::chrono::days{1} : t;
  }
  std::optional<instant> t = readIsoDateTime(text);
  if (!t) return Error::of("Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)");
  return end ? *t + std::chrono::seconds{1} : *t;
}

Result<comparisonScope> parseScope(std::string_view mode, std::string_view name,
                                   std::string_view input) {
  name = trimSpace(name);
  input = trimSpace(input);
  // All historical data ignores name and input and yields the default scope with no windows.
  if (mode == kAll) return comparisonScope{};
  if (mode != kDate && mode != kRange && mode != kSince && mode != kEvent)
    return refuse("Choose comparison scope");
  // These limits apply to every other mode, including a name that only events use: input over 8192
  // bytes, a name over 100 bytes, or a CR, LF or tab in the name.
  if (input.size() > kMaxInput || name.size() > kMaxName ||
      name.find_first_of("\r\n\t") != std::string_view::npos)
    return refuse("Event name or date input too long or invalid");
  if (mode == kEvent && name.empty()) return refuse("Enter an event name");

  // Split before checking line counts: only Operating event may have several lines, up to 64.
  std::vector<std::string_view> lines = split(input, '\n');
  if (lines.size() > kMaxEventLines || (mode != kEvent && lines.size() != 1))
    return refuse("Use one period, or up to 64 lines for an operating event");

  comparisonScope scope;
  for (std::string_view raw : lines) {
    std::string_view line = trimSpace(raw);
    if (line.empty()) return refuse("Enter UTC dates or ranges; remove blank lines");
    std::vector<std::string_view> parts = split(line, '/');
    if (const char* message = lineShapeError(mode, line, parts.size())) return refuse(message);
    // A single-part line uses the same text as start and end, so a date D becomes [midnight D,
    // midnight of the next day).
    Result<instant> start = parseBoundary(parts.front(), false);
    if (!start.ok()) return start.error;
    utcWindow window{start.value, std::nullopt};
    // Since keeps End empty, which contains treats as a window that never closes.
    if (mode != kSince) {
      Result<instant> end = parseBoundary(parts.back(), true);
      if (!end.ok()) return end.error;
      // Equal start and end is refused too, e.g. "T10:00:00Z / T09:59:59Z" gives an end of
      // 10:00:00, equal to the start.
      if (end.value <= start.value) return refuse("End must not precede start");
      window.End = end.value;
    }
    scope.Windows.push_back(window);
  }
  // Stable, so event lines with equal starts keep their input order.
  std::stable_sort(scope.Windows.begin(), scope.Windows.end(),
                   [](const utcWindow& a, const utcWindow& b) { return a.Start < b.Start; });
  scope.Mode = std::string(mode);
  scope.Name = std::string(name);
  scope.Input = std::string(input);
  return scope;
}

bool contains(const comparisonScope& scope, instant t) {
  if (scope.Windows.empty()) return true;
  for (const utcWindow& w : scope.Windows)
    if (w.Start <= t && (!w.End || t < *w.End)) return true;
  return false;
}

std::optional<instant> qTime(const contact& c) {
  std::optional<date> d = dashlessDate(trimSpace(c.Day));
  if (!d) return std::nullopt;
  // A fixed buffer: a time longer than six characters once the colons are gone fails anyway.
  char time[6];
  size_t n = 0;
  // Colons are dropped wherever they appear, so "12:34" becomes "1234" and "12:34:56" becomes
  // "123456".
  for (char ch : trimSpace(c.UTC)) {
    if (ch == ':') continue;
    // A seventh non-colon character fails here before it could be written past the six-byte
    // buffer.
    if (n == sizeof time) return std::nullopt;
    time[n++] = ch;
  }
  // Four digits get "00" seconds appended, giving six; any other count goes to timeDigits
  // unchanged.
  if (n == 4) {  // HHMM means whole minutes
    time[n++] = '0';
    time[n++] = '0';
  }
  std::optional<std::chrono::seconds> t = timeDigits(std::string_view(time, n));
  if (!t) return std::nullopt;
  return midnight(*d) + *t;
}

bool historical(const comparisonScope& scope) { return scope.Windows.empty(); }

std::string label(const comparisonScope& scope) {
  if (historical(scope)) return std::string(kAll);
  if (scope.Mode == kEvent) return scope.Name;
  return scope.Mode;
}

std::string description(const comparisonScope& scope) {
  if (historical(scope)) return std::string(kAll);
  std::string out = label(scope) + " | UTC: ";
  bool first = true;
  size_t from = 0;
  const std::string& in = scope.Input;
  // The <= lets the last segment be read when Input has no trailing newline; at = size then sets
  // from past the end.
  while (from <= in.size()) {
    // Splitting on CR and LF alike makes a CRLF pair leave an empty segment, which the at > from
    // test skips, so "A\r\nB" gives "...UTC: A; B".
    size_t at = in.find_first_of("\r\n", from);
    if (at == std::string::npos) at = in.size();
    if (at > from) {
      if (!first) out += "; ";
      out.append(in, from, at - from);
      first = false;
    }
    from = at + 1;
  }
  return out;
}

}  // namespace sky
