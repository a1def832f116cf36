#include "directory/bandlist.h"

#include <algorithm>
#include <string>

#include "base/memory.h"
#include "base/text.h"
#include "base/unicode.h"
#include "directory/evidence_set.h"
#include "directory/list_lines.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// Cuts `s` at runs of white space; stops counting past three fields, since then the line is rejected.
int splitFields(std::string_view s, std::string_view (&out)[2]) {
  int n = 0;
  size_t i = 0, start = std::string_view::npos;
  auto close = [&](size_t end) {
    if (start == std::string_view::npos) return;
    if (n < 2) out[n] = s.substr(start, end - start);
    ++n;
    start = std::string_view::npos;
  };
  while (i < s.size() && n < 3) {
    size_t len = 0;
    char32_t c = decodeUtf8(s, i, len);
    if (isUnicodeSpace(c)) close(i);
    else if (start == std::string_view::npos) start = i;
    i += len;
  }
  close(s.size());
  return n;
}

}  // namespace

Result<bandListPreview> previewBandList(std::string_view text, std::string_view band,
                                        std::string_view source, const workspace& ws) {
  Result<bandListPreview> result;
  if (!validBand(band)) {
    return Error::of("Select a band");
  }
  bandListPreview& p = result.value;
  // Each accepted line is made into its row in place at the end of the result and taken back when it
  // repeats a row: no list of every line's row, no set of copies.
  reserveCounted(p.rows, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  rowFilter filter(ws.Evidence, p.rows, p.rows.capacity());
  std::string up;
  const sharedText sharedSource(source), kind(kBandListKind);  // one text for every row
  forEachTrimmedLine(text, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    // Upper-cased first, and commas count as white space: "q1abc, fn42" reads as "Q1ABC FN42".
    up = upperCase(line);
    std::replace(up.begin(), up.end(), ',', ' ');
    std::string_view f[2];
    int n = splitFields(up, f);
    std::string_view grid = n == 2 ? f[1] : std::string_view();
    if (n < 1 || n > 2 || !validCall(f[0]) || (n == 2 && !gridPattern.matches(grid))) {
      ++p.rejected;
      return;
    }
    p.rows.push_back(evidence{std::string(f[0]), std::string(band), "", std::string(grid), sharedSource, kind, 0});
    if (!filter.remember(p.rows.size() - 1)) {
      p.rows.pop_back();
      ++p.duplicates;
    }
  });
  return result;
}

std::string bandListQuestion(int rows, std::string_view band, int duplicates, int rejected) {
  return "Import " + std::to_string(rows) + " undated station band claims on " + std::string(band) + " MHz?\n" +
         std::to_string(duplicates) + " duplicate, " + std::to_string(rejected) +
         " rejected.\nConfirm the stations are known to support EME on this band. No personal worked credit is "
         "created.";
}

std::string bandListSummary(int added, int duplicates, int rejected) {
  return "Imported " + std::to_string(added) + " band claims; " + std::to_string(duplicates) + " duplicate; " +
         std::to_string(rejected) + " rejected. Save snapshot to retain.";
}

}  // namespace sky
