#include "analysis/skim.h"

#include <algorithm>
#include <cstdint>
#include <optional>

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

// The single candidates of the lines, each held as a sort key: its first sixteen bytes, most
// significant first and zero past its end, and its length. Only the bytes past the sixteenth (rare:
// a callsign has at most 24) are kept apart. Sorting the keys gives the unique candidates in byte
// order and, by the repeats, the duplicate lines: no set of strings, 24 bytes per line.
class singles {
 public:
  explicit singles(size_t lines) { entries_.reserve(lines); }

  void add(std::string_view call) {
    entry e{key(call, 0), key(call, 8), uint64_t(tails_.size()) << 8 | call.size()};
    if (call.size() > 16) tails_.append(call.substr(16));
    entries_.push_back(e);
  }
  size_t count() const { return entries_.size(); }

  // The distinct candidates in byte order.
  std::vector<skimResult::row> sortedUnique() {
    std::sort(entries_.begin(), entries_.end(), [this](const entry& a, const entry& b) { return less(a, b); });
    size_t distinct = 0;
    for (size_t i = 0; i < entries_.size(); ++i) distinct += i == 0 || less(entries_[i - 1], entries_[i]);
    std::vector<skimResult::row> unique;
    unique.reserve(distinct);
    for (size_t i = 0; i < entries_.size(); ++i)
      if (i == 0 || less(entries_[i - 1], entries_[i])) unique.push_back({text(entries_[i]), {}});
    return unique;
  }

 private:
  struct entry {
    uint64_t first, second;  // bytes 0-7 and 8-15
    uint64_t tailAndSize;    // where the bytes past the sixteenth start in tails_, shifted; the length below
    size_t size() const { return tailAndSize & 0xFF; }
    size_t tail() const { return static_cast<size_t>(tailAndSize >> 8); }
  };
  // A callsign holds no zero byte, so zero padding orders a shorter text before its extensions.
  static uint64_t key(std::string_view s, size_t from) {
    uint64_t k = 0;
    for (size_t i = from; i < from + 8; ++i)
      k = (k << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return k;
  }
  std::string_view tailOf(const entry& e) const {
    return e.size() > 16 ? std::string_view(tails_).substr(e.tail(), e.size() - 16) : std::string_view();
  }
  std::string text(const entry& e) const {
    std::string s(e.size(), '\0');
    for (size_t i = 0; i < e.size() && i < 16; ++i)
      s[i] = static_cast<char>((i < 8 ? e.first : e.second) >> (8 * (7 - i % 8)));
    std::string_view tail = tailOf(e);
    std::copy(tail.begin(), tail.end(), s.begin() + 16 * (e.size() > 16));
    return s;
  }
  bool less(const entry& a, const entry& b) const {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    if (a.size() <= 16 || b.size() <= 16) return a.size() < b.size();
    return tailOf(a) < tailOf(b);
  }

  std::string tails_;
  std::vector<entry> entries_;
};

}  // namespace

Result<skimResult> skim(std::string_view text, std::string_view band) {
  Result<skimResult> out;
  if (!validBand(band)) {
    out.error = Error::of("Select a supported band");
    return out;
  }
  skimResult& r = out.value;
  // The single candidate of every line that has one, own station excepted.
  singles found(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
    lineCandidates c = candidatesOf(upper);
    if (c.ambiguous)
      ++r.Ambiguous;
    else if (!c.single || *c.single == skimStation)
      ++r.Rejected;
    else
      found.add(*c.single);
  }
  r.Candidates = found.sortedUnique();
  r.Unique = static_cast<int>(r.Candidates.size());
  r.Duplicates = static_cast<int>(found.count() - r.Candidates.size());
  return out;
}

namespace {

// Sets the candidate's scoped status and counts it.
void rate(skimResult& r, skimResult::row& c, std::string_view scoped) {
  c.Status = scoped;
  if (scoped == status::worked)
    ++r.Worked;
  else if (scoped == status::reviewPropagation || scoped == status::reviewDateTime)
    ++r.Review;
  else if (scoped == status::insufficient)
    ++r.Insufficient;
  else
    ++r.Needed;
}

bool stillNeeded(std::string_view scoped) { return scoped == status::notInPeriod || scoped == status::notInLog; }

}  // namespace

Result<skimResult> ratedSkim(const workspace& ws, std::string_view text, std::string_view band,
                             const comparisonScope& scope) {
  Result<skimResult> out = skim(text, band);
  if (out.error) return out;
  compareIndex index = comparison(ws, skimStation, band, scope);
  for (skimResult::row& c : out.value.Candidates) rate(out.value, c, index.status(c.Call).second);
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
  if (!neededOnly) {
    out.table.Rows.reserve(r.Candidates.size());
    out.table.IDs.reserve(r.Candidates.size());
  }
  for (skimResult::row& c : r.Candidates) {
    auto [lifetime, scoped] = index.status(c.Call);
    rate(r, c, scoped);
    if (!neededOnly || stillNeeded(scoped)) out.table.add(-1, c.Call, band, lifetime, scoped);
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
