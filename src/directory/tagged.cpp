#include "directory/tagged.h"

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "base/text.h"
#include "directory/evidence_set.h"
#include "directory/list_lines.h"
#include "workspace/fields.h"

namespace sky {
namespace {

constexpr std::string_view kHeaders[] = {"# DUNMERE BAND LIST 1", "# SKYRILL BAND LIST 1"};

bool headerLine(std::string_view line) {
  // A character that upper-cases to ASCII takes at most two bytes, so a longer line cannot match
  // and is not upper-cased at all.
  if (line.empty() || line.front() != '#' || line.size() > 2 * kHeaders[0].size()) return false;
  std::string up = upperCase(line);
  return up == kHeaders[0] || up == kHeaders[1];
}

bool skipped(std::string_view line) {
  return line.empty() || line.front() == '#' || line.substr(0, 2) == "//";
}

// Cuts at every comma, up to four fields: later fields are never read. Returns the field count,
// at most 4.
size_t cutFields(std::string_view line, std::string_view (&out)[4]) {
  size_t n = 0, start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    out[n++] = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (comma == std::string_view::npos || n == 4) return n;
    start = comma + 1;
  }
}

}  // namespace

taggedList parseTagged(std::string_view text, std::string_view source, bool tagged) {
  taggedList result;
  // Rows are made in place at the end of the result and taken back when they repeat an earlier row of
  // the file (rows already in the workspace are the importer's duplicates, counted when added).
  const std::vector<evidence> none;
  reserveCounted(result.rows, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  rowFilter filter(none, result.rows, result.rows.capacity());
  const sharedText sharedSource(source), kind(tagged ? kTaggedKind : kLookupKind);  // one text for every row
  bool afterHeader = false;
  forEachTrimmedLine(text, [&](std::string_view line) {
    if (headerLine(line)) {
      afterHeader = true;
      return;
    }
    if (skipped(line)) return;
    std::string_view f[4];
    size_t n = cutFields(line, f);
    std::string call = normalized(f[0]), grid = n >= 2 ? normalized(f[1]) : "";
    std::string_view band;
    bool ok = n >= 2 && validCall(call) && (grid.empty() || gridPattern.matches(grid));
    if (ok && tagged) {
      ok = n >= 3 && normalized(f[2]) == "EME";
      if (ok && afterHeader && n >= 4) {
        band = bandAlias(f[3]);
        ok = !band.empty();
      }
    }
    if (!ok) {
      ++result.excluded;
      return;
    }
    evidence row{std::move(call), std::string(band), "", std::move(grid), sharedSource, kind, 0};
    result.rows.push_back(std::move(row));
    if (!filter.remember(result.rows.size() - 1)) result.rows.pop_back();
  });
  return result;
}

}  // namespace sky
