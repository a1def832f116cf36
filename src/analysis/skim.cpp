#include "analysis/skim.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "analysis/comparison.h"
#include "analysis/status.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// The one callsign a line names, if it names exactly one; `ambiguous` when it names more.
struct lineCandidates {
  std::optional<std::string_view> single;
  bool ambiguous = false;
};

// Distinctness needs only the first candidate: any other valid token makes the line ambiguous,
// so the scan stops there and a long line costs one pass, not a set of its tokens.
lineCandidates candidatesOf(std::string_view line) {
  lineCandidates found;
  size_t from = 0;
  while (auto token = tokenPattern.find(line, from)) {
    from = token->pos + token->len;
    std::string_view call = line.substr(token->pos, token->len);
    if (!validCall(call)) continue;
    if (!found.single) {
      found.single = call;
    } else if (*found.single != call) {
      found.ambiguous = true;
      break;
    }
  }
  return found;
}

std::string tooLong(int line) {
  return "Line " + std::to_string(line) + " of the file is too long (more than " +
         std::to_string(skimLineLimit) + " bytes)";
}

}  // namespace

Result<skimResult> skim(std::string_view text, std::string_view band) {
  Result<skimResult> out;
  if (!validBand(band)) {
    out.error = Error::of("Select a supported band");
    return out;
  }
  skimResult& r = out.value;
  std::unordered_set<std::string> seen;  // single candidates of earlier lines
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > skimLineLimit) {
      out.error = Error::of(tooLong(number));
      break;
    }
    // Upper-casing never makes or removes white space, so trimming first gives the same line.
    std::string upper = normalized(line);
    if (upper.empty() || upper.front() == '#') continue;
    lineCandidates found = candidatesOf(upper);
    if (found.ambiguous) {
      ++r.Ambiguous;
    } else if (!found.single || *found.single == skimStation) {
      ++r.Rejected;
    } else if (!seen.emplace(*found.single).second) {
      ++r.Duplicates;
    } else {
      r.Candidates.push_back({std::string(*found.single), ""});
    }
  }
  std::sort(r.Candidates.begin(), r.Candidates.end(),
            [](const skimResult::row& a, const skimResult::row& b) { return a.Call < b.Call; });
  r.Unique = static_cast<int>(r.Candidates.size());
  return out;
}

skimTable scopedSkim(const workspace& ws, std::string_view text, std::string_view band,
                     const comparisonScope& scope, bool neededOnly) {
  skimTable out;
  out.table.Headers = {"Callsign", "MHz", "Lifetime status", "Selected scope status"};
  Result<skimResult> found = skim(text, band);
  out.result = std::move(found.value);
  if (found.error) {
    out.error = found.error;
    return out;
  }
  skimResult& r = out.result;
  compareIndex index = comparison(ws, skimStation, band, scope);
  for (skimResult::row& c : r.Candidates) {
    auto [lifetime, scoped] = index.status(c.Call);
    c.Status = scoped;
    bool needed = scoped == status::notInPeriod || scoped == status::notInLog;
    if (scoped == status::worked)
      ++r.Worked;
    else if (scoped == status::reviewPropagation || scoped == status::reviewDateTime)
      ++r.Review;
    else if (scoped == status::insufficient)
      ++r.Insufficient;
    else
      ++r.Needed;
    if (!neededOnly || needed) out.table.add({c.Call, std::string(band), std::string(lifetime), c.Status}, -1);
  }
  return out;
}

std::string skimQuestion(std::string_view band, std::string_view scopeDescription, std::string_view path,
                         const skimResult& r) {
  std::string q = "Compare TXT candidates against X1ZD on ";
  q.append(band).append(" MHz?\n").append(scopeDescription).append("\n").append(path).append("\n");
  q += std::to_string(r.Unique) + " unique; " + std::to_string(r.Duplicates) + " duplicate; " +
       std::to_string(r.Ambiguous) + " ambiguous; " + std::to_string(r.Rejected) +
       " rejected.\nNo QSO records will change.";
  return q;
}

std::string skimDoneMessage(const skimResult& r, std::string_view scopeDescription) {
  std::string m = "SKIM complete: " + std::to_string(r.Unique) + " unique, " + std::to_string(r.Needed) +
                  " needed, " + std::to_string(r.Worked) + " worked, " + std::to_string(r.Review) + " review, " +
                  std::to_string(r.Insufficient) + " insufficient.\n" + std::to_string(r.Duplicates) +
                  " duplicates, " + std::to_string(r.Ambiguous) + " ambiguous, " + std::to_string(r.Rejected) +
                  " rejected.\n";
  m.append(scopeDescription);
  return m;
}

}  // namespace sky
