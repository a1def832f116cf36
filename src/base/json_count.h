#pragma once
// A quick look at a text's shape before it is read: the arrays directly inside its outermost container
// and the commas directly inside each, so that a reader can size its lists before it reads the elements
// instead of growing them as it goes. Only quotes, backslashes, brackets and commas are looked at, a
// block of bytes at a time, nothing is checked: for a valid text each array's commas plus one is its
// number of elements (one more than it has when it is empty); for any other text the figures mean
// nothing, beyond being no larger than the text.
//
// The rules, byte by byte: a backslash anywhere makes the byte after it count for nothing; a quote
// opens or closes a string; outside strings '[' and '{' go a level deeper and ']' and '}' a level up
// (never above the top); an '[' that goes from level 1 to level 2 starts a new array, and a comma at
// level 2 inside such an array counts for it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace sky::json {

struct ArrayCommas {
  size_t start = 0;   // offset of the array's '['
  size_t commas = 0;  // commas directly inside it
  bool operator==(const ArrayCommas&) const = default;
};

// In the order the arrays start.
std::vector<ArrayCommas> memberArrayCommas(std::string_view text);

// One byte at a time, what the block forms are checked against.
std::vector<ArrayCommas> memberArrayCommasPlain(std::string_view text);

// Every way of counting this build can run on this processor: "plain", and "sse2", "avx2" where they run.
struct CommaCounter {
  const char* name;
  std::vector<ArrayCommas> (*count)(std::string_view);
};
std::vector<CommaCounter> commaCounters();
// The one memberArrayCommas uses here.
const char* commaCounter();

}  // namespace sky::json
