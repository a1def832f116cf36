/*
 * Builds list and candidate texts line by line from one Lines state, drawing a percentage for each
 * line to pick its form. New callsigns come from a counter scrambled into the callsign range. Some
 * forms are remembered in a pool of at most 4096 lines, from which duplicates are drawn. listText
 * stops before a line would take the text past the requested size.
 */
#include "list_text.h"

#include <vector>

#include "generator.h"

namespace sky::bench {
namespace {

// Q, a digit and four letters: 4,569,760 callsigns. Consecutive numbers are spread over the whole
// range by a multiplier prime to it, so the texts are not already in callsign order.
constexpr uint64_t kCalls = 10ull * 26 * 26 * 26 * 26;

// The four letters are filled from the last to the first. For n = 0: k = 12345 gives the digit 5,
// then k = 1234 gives the letters M, V, B and A, so the result is "Q5ABVM".
std::string distinctCall(uint64_t n) {
  uint64_t k = (n * 1000003ull + 12345) % kCalls;
  std::string call = "Q0AAAA";
  call[1] = static_cast<char>('0' + k % 10);
  k /= 10;
  for (int i = 5; i >= 2; --i, k /= 26) call[i] = static_cast<char>('A' + k % 26);
  return call;
}

// Only ASCII capitals are changed; digits, commas and spaces stay as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

class Lines {
 public:
  explicit Lines(uint64_t seed) : r(seed) {}
  Random r;
  uint64_t next = 0;                // callsigns handed out so far
  std::vector<std::string> recent;  // earlier lines to repeat

  std::string fresh() { return distinctCall(next++); }
  // The fallback is used until a first line has been remembered.
  std::string repeat(const std::string& fallback) {
    return recent.empty() ? fallback : recent[r.below(recent.size())];
  }
  // Once the pool is full, a random slot is overwritten. The pool stays bounded, and duplicates
  // can still come from anywhere earlier in the text.
  void remember(const std::string& line) {
    if (recent.size() < 4096) recent.push_back(line);
    else recent[r.below(recent.size())] = line;
  }
};

// Only the bare callsigns of the 85% case are remembered, so repeated lines are exact duplicates
// of them. The other forms are lower case, two calls on one line, a comment, a blank line and
// fixed texts.
std::string skimLine(Lines& l) {
  uint64_t pick = l.r.below(100);
  if (pick < 85) {
    std::string c = l.fresh();
    l.remember(c);
    return c;
  }
  if (pick < 90) return lower(l.fresh()) + " 599";
  if (pick < 94) return l.repeat("Q1AAAA");
  if (pick < 96) return l.fresh() + " " + l.fresh();
  if (pick < 97) return "# heard";
  if (pick < 98) return "";
  if (pick < 99) return "X1ZD";
  return "JO20 tnx";
}

// Lines of the first three forms are remembered after being built, including the lower-cased form.
// Repeats, comments, blank lines and the lines with an extra field or a short grid are not.
std::string bandListLine(Lines& l) {
  uint64_t pick = l.r.below(100);
  std::string line;
  if (pick < 60) line = l.fresh() + " " + grid(l.r, 4);
  else if (pick < 80) line = lower(l.fresh() + ", " + grid(l.r, 6));
  else if (pick < 90) line = l.fresh();
  else if (pick < 95) return l.repeat("Q1AAAA");
  else if (pick < 96) return "# comment";
  else if (pick < 97) return "";
  else if (pick < 98) return l.fresh() + " FN42 JT65";
  else return l.fresh() + " FN4";
  l.remember(line);
  return line;
}

// The tagged text adds a band column to 70% of its lines. In the general text, the 10% lower-case
// lines with an empty grid end in "MS" instead of "eme".
std::string callThreeLine(Lines& l, bool tagged) {
  uint64_t pick = l.r.below(100);
  const char* bandNames[] = {"2m", "70CM", "23cm", "6m", "144", "1296"};
  std::string line;
  if (pick < 70) {
    line = l.fresh() + "," + grid(l.r, 4) + ",EME";
    if (tagged) line += std::string(",") + bandNames[l.r.below(6)];
  } else if (pick < 80) {
    line = lower(l.fresh()) + ",," + (tagged ? "eme" : "MS");
  } else if (pick < 88) {
    line = l.fresh() + "," + grid(l.r, 6) + ",EME,,Jan 2024 note";
  } else if (pick < 93) {
    return l.repeat("Q1AAAA,JO20,EME");
  } else if (pick < 94) {
    return "// comment";
  } else if (pick < 95) {
    return "";
  } else if (pick < 97) {
    return l.fresh() + ",EM10,MS";
  } else if (pick < 98) {
    return tagged ? l.fresh() + ",EM10,EME,10m" : l.fresh();
  } else {
    return l.fresh() + " EM10";
  }
  l.remember(line);
  return line;
}

}  // namespace

// The header counts toward the size. For 30 bytes, the 22-byte header leaves room for one
// 6-character line and its line end, which makes 29 bytes. The next line then does not fit.
std::string listText(ListKind kind, uint64_t bytes, uint64_t seed) {
  Lines l(seed);
  std::string text;
  text.reserve(bytes + 64);
  if (kind == ListKind::tagged || kind == ListKind::general) text += "# SKYRILL BAND LIST 1\n";
  while (text.size() < bytes) {
    std::string line;
    switch (kind) {
      case ListKind::skim: line = skimLine(l); break;
      case ListKind::bandlist: line = bandListLine(l); break;
      case ListKind::tagged: line = callThreeLine(l, true); break;
      case ListKind::general: line = callThreeLine(l, false); break;
    }
    // The loop ends at the first line that does not fit, even when a shorter line might still fit.
    if (text.size() + line.size() + 1 > bytes) break;
    text += line;
    text += '\n';
  }
  return text;
}

// `kind` is left unchanged when the name is not found.
bool listKindNamed(const std::string& name, ListKind& kind) {
  const std::pair<const char*, ListKind> names[] = {
      {"skim", ListKind::skim}, {"bandlist", ListKind::bandlist}, {"tagged", ListKind::tagged},
      {"general", ListKind::general}};
  for (const auto& [n, k] : names)
    if (name == n) {
      kind = k;
      return true;
    }
  return false;
}

}  // namespace sky::bench
