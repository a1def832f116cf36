#include "analysis/skim.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "analysis/call_keys.h"
#include "analysis/comparison.h"
#include "analysis/status.h"
#include "base/memory.h"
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

// Bytes a token is made of once the line is upper-cased, for lines of ASCII bytes alone.
constexpr std::array<bool, 256> kTokenByte = [] {
  std::array<bool, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] = t[static_cast<size_t>(c + 32)] = true;
  return t;
}();

bool isToken(char c) { return kTokenByte[static_cast<unsigned char>(c)]; }

// The white space among the ASCII characters: tab to carriage return, and space.
bool asciiSpace(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

// candidatesOf(normalized(line)) for a line of ASCII bytes, without the normalised copy: trimming
// removes no token byte and upper-casing changes only a-z, so the tokens are the line's own with
// a-z read as A-Z. The single candidate, upper-cased, is kept in `first`.
lineCandidates asciiCandidates(std::string_view line, char (&first)[callKeyLimit]) {
  lineCandidates found;
  const char* s = line.data();
  const size_t n = line.size();
  char token[callKeyLimit];
  size_t i = 0;
  while (true) {
    while (i < n && !isToken(s[i])) ++i;
    if (i >= n) break;
    const size_t start = i;
    while (i < n && isToken(s[i])) ++i;
    // Each "/" joins the next run only when a run follows it.
    while (i + 1 < n && s[i] == '/' && isToken(s[i + 1]))
      for (++i; i < n && isToken(s[i]);) ++i;
    const size_t len = i - start;
    if (len > callKeyLimit) continue;  // longer than any callsign
    for (size_t k = 0; k < len; ++k) {
      char c = s[start + k];
      token[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    std::string_view call(token, len);
    if (!validCall(call)) continue;
    if (!found.single) {
      std::memcpy(first, token, len);
      found.single = std::string_view(first, len);
    } else if (*found.single != call) {
      found.ambiguous = true;
      break;
    }
  }
  return found;
}

// The single candidates of the lines, each held as its key: a number for a callsign of up to twelve
// characters (8 bytes a line), both numbers for a longer one. Sorting the keys gives the unique
// candidates in byte order and, by the repeats, the duplicate lines: no set of strings.
class singles {
 public:
  explicit singles(size_t lines) { reserveCounted(short_, lines); }

  // A token of the token pattern: its bytes are those a key holds.
  void add(std::string_view call) {
    callKey k = makeCallKey(call);
    if (k.low == 0)
      short_.push_back(k.high);
    else
      long_.push_back(k);
    ++count_;
  }
  size_t count() const { return count_; }

  // Sorts the keys and keeps one of each; returns how many are left.
  size_t sortUnique() {
    sortNumbers(short_.data(), short_.size());
    short_.erase(std::unique(short_.begin(), short_.end()), short_.end());
    std::sort(long_.begin(), long_.end());
    long_.erase(std::unique(long_.begin(), long_.end()), long_.end());
    return short_.size() + long_.size();
  }
  // Calls f(callKey) for each key left by sortUnique, in order.
  template <class F>
  void each(F f) const {
    size_t s = 0, l = 0;
    while (s < short_.size() || l < long_.size()) {
      // A short key (high, 0) is below every long key with the same high.
      if (l == long_.size() || (s < short_.size() && short_[s] <= long_[l].high))
        f(callKey{short_[s++], 0});
      else
        f(long_[l++]);
    }
  }

 private:
  std::vector<uint64_t> short_;
  std::vector<callKey> long_;
  size_t count_ = 0;
};

// The lines of the text read and counted, the single candidates sorted and made unique: everything
// of skimResult but its rows, which the callers make from `keys` as they need them.
struct extraction {
  skimResult counts;  // no Candidates
  singles keys;
  Error error;
};

extraction extract(std::string_view text, std::string_view band) {
  extraction out{{}, singles(0), {}};
  if (!validBand(band)) {
    out.error = Error::of("Select a supported band");
    return out;
  }
  // The single candidate of every line that has one, own station excepted.
  out.keys = singles(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  skimResult& r = out.counts;
  char single[callKeyLimit];
  size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    // Lines are short: a plain walk to the LF, noting any byte outside ASCII on the way, costs less
    // than a call to find it and a second pass to judge the bytes.
    size_t end = pos;
    unsigned char high = 0;
    for (; end < text.size() && text[end] != '\n'; ++end) high |= static_cast<unsigned char>(text[end]);
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > skimLineLimit) {
      out.error = Error::of(tooLong(number));
      break;
    }
    lineCandidates c;
    std::string upper;  // the normalised line, where it has other than ASCII bytes
    if (high < 0x80) {
      size_t first = 0;
      while (first < line.size() && asciiSpace(line[first])) ++first;
      if (first == line.size() || line[first] == '#') continue;
      c = asciiCandidates(line, single);
    } else {
      // Upper-casing never makes or removes white space, so trimming first gives the same line.
      upper = normalized(line);
      if (upper.empty() || upper.front() == '#') continue;
      c = candidatesOf(upper);
    }
    if (c.ambiguous)
      ++r.Ambiguous;
    else if (!c.single || *c.single == skimStation)
      ++r.Rejected;
    else
      out.keys.add(*c.single);
  }
  r.Unique = static_cast<int>(out.keys.sortUnique());
  r.Duplicates = static_cast<int>(out.keys.count()) - r.Unique;
  return out;
}

}  // namespace

Result<skimResult> skim(std::string_view text, std::string_view band) {
  extraction found = extract(text, band);
  Result<skimResult> out;
  out.value = std::move(found.counts);
  out.error = found.error;
  std::vector<skimResult::row>& rows = out.value.Candidates;
  reserveCounted(rows, static_cast<size_t>(out.value.Unique));
  found.keys.each([&](callKey k) { rows.push_back({callKeyText(k), {}}); });
  return out;
}

namespace {

// Counts a candidate by its scoped status.
void count(skimResult& r, std::string_view scoped) {
  if (scoped == status::worked)
    ++r.Worked;
  else if (scoped == status::reviewPropagation || scoped == status::reviewDateTime)
    ++r.Review;
  else if (scoped == status::insufficient)
    ++r.Insufficient;
  else
    ++r.Needed;
}

// Sets the candidate's scoped status and counts it.
void rate(skimResult& r, skimResult::row& c, std::string_view scoped) {
  c.Status = scoped;
  count(r, scoped);
}

bool stillNeeded(std::string_view scoped) { return scoped == status::notInPeriod || scoped == status::notInLog; }

}  // namespace

Result<skimResult> skimCounts(const workspace& ws, std::string_view text, std::string_view band,
                              const comparisonScope& scope) {
  extraction found = extract(text, band);
  Result<skimResult> out;
  out.value = std::move(found.counts);
  out.error = found.error;
  if (out.error) return out;
  compareIndex index = comparison(ws, skimStation, band, scope);
  // The station's callsigns as keys, in order, walked beside the candidates: no text, no hashing. A
  // callsign that does not fit a key is no candidate's.
  std::vector<std::pair<callKey, const callFacts*>> known;
  for (const auto& [call, facts] : index.calls)
    if (fitsCallKey(call)) known.emplace_back(makeCallKey(call), &facts);
  std::sort(known.begin(), known.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const callFacts none;
  size_t at = 0;
  found.keys.each([&](callKey k) {
    while (at < known.size() && known[at].first < k) ++at;
    const callFacts& f = at < known.size() && known[at].first == k ? *known[at].second : none;
    count(out.value, index.statusOf(f).second);
  });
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
