// Any bytes: every block search this build can run on this processor stops where the byte-at-a-time
// reading says, from every start in the input; every block form of the comma count counts as the
// byte-at-a-time one.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "check.h"
#include "base/byte_scan.h"
#include "base/json_count.h"

namespace {

using sky::scan::Kernel;

// The ends of the runs for every start at once, in one pass from the back: a byte that stops the run
// ends it where it stands, any other one ends it where the run from the next byte ends. This is the
// byte-at-a-time reading, without reading each run again from each of its starts.
template <bool (*stops)(char)>
void runEnds(std::string_view s, std::vector<size_t>& out) {
  out.resize(s.size() + 1);
  out[s.size()] = s.size();
  for (size_t i = s.size(); i-- > 0;) out[i] = stops(s[i]) ? i : out[i + 1];
}

bool notSpace(char c) { return !sky::scan::isSpace(c); }

const std::vector<Kernel>& everyKernel() {
  static const std::vector<Kernel> all = sky::scan::kernels();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sky::scan;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static std::vector<size_t> space, plain, ascii;
  runEnds<notSpace>(text, space);
  runEnds<endsPlain>(text, plain);
  runEnds<endsAsciiPlain>(text, ascii);

  for (size_t pos = 0; pos <= text.size(); ++pos) {
    for (const Kernel& k : everyKernel())
      check(k.spaceEnd(text, pos) == space[pos] && k.plainEnd(text, pos) == plain[pos] &&
            k.asciiPlainEnd(text, pos) == ascii[pos]);
    // The search for white space the scanner calls decides runs of up to two bytes by itself.
    check(spaceEnd(text, pos) == space[pos]);
    // The plain forms themselves, from the start of each run (each run read once, so linear); the block
    // searches above call them from every other start for what follows their last whole block.
    const bool first = pos == 0;
    if (first || !isSpace(text[pos - 1])) check(spaceEndPlain(text, pos) == space[pos]);
    if (first || endsPlain(text[pos - 1])) check(plainEndPlain(text, pos) == plain[pos]);
    if (first || endsAsciiPlain(text[pos - 1])) check(asciiPlainEndPlain(text, pos) == ascii[pos]);
  }
  const std::vector<sky::json::ArrayCommas> arrays = sky::json::memberArrayCommasPlain(text);
  for (const sky::json::CommaCounter& k : sky::json::commaCounters()) check(k.count(text) == arrays);
  return 0;
}
