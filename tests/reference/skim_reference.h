#pragma once
// The plain reading of a candidate text that the SKIM counting (analysis/skim.h) is checked against,
// written to be read rather than to be fast: each line normalised as a whole, its valid tokens looked
// at until a second different one, the single candidates seen in a set, and the unique ones in the
// set's order. The unit tests and the skim fuzz target hold the two side by side.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "analysis/skim.h"
#include "base/error.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky::reference {

inline Result<skimResult> skim(std::string_view text) {
  Result<skimResult> out;
  skimResult& r = out.value;
  std::set<std::string> seen;
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > skimLineLimit) {
      out.error = Error::of("Line " + std::to_string(number) + " of the file is too long (more than " +
                            std::to_string(skimLineLimit) + " bytes)");
      break;
    }
    std::string upper = normalized(line);
    if (upper.empty() || upper[0] == '#') continue;
    // The line's one valid callsign; a second, different one makes the line ambiguous.
    std::string call;
    bool ambiguous = false;
    size_t from = 0;
    while (auto token = tokenPattern.find(upper, from)) {
      std::string_view found = std::string_view(upper).substr(token->pos, token->len);
      from = token->pos + token->len;
      if (!validCall(found) || found == call) continue;
      if (!call.empty()) {
        ambiguous = true;
        break;
      }
      call = found;
    }
    if (ambiguous)
      ++r.Ambiguous;
    else if (call.empty() || call == skimStation)
      ++r.Rejected;
    else if (!seen.insert(call).second)
      ++r.Duplicates;
  }
  for (const std::string& call : seen) r.Candidates.push_back({call, {}});
  r.Unique = static_cast<int>(r.Candidates.size());
  return out;
}

}  // namespace sky::reference
