#pragma once
// Callsigns as fixed-size sort keys. A token that validCall accepts is at most 24 characters from
// "/", "0"-"9" and "A"-"Z"; with a 38th digit for "past the end", each half of twelve characters is
// one base-38 number (38^12 < 2^63). The keys then compare as the texts do byte by byte, a text
// before its extensions, so a million candidates sort as numbers, without strings. A callsign of up
// to twelve characters (nearly all) is its first number alone: its second is zero.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

struct callKey {
  uint64_t high = 0;  // characters 1-12
  uint64_t low = 0;   // characters 13-24; zero for a text of at most twelve
  auto operator<=>(const callKey&) const = default;
};

// The longest text a key holds, and the longest whose key has `low` zero.
inline constexpr size_t callKeyLimit = 24;
inline constexpr size_t callKeyShort = 12;

// True when the text fits a key: at most callKeyLimit characters, each "/", a digit or A-Z.
bool fitsCallKey(std::string_view text);

// The key of a text that fits (see fitsCallKey); for any other text the key is meaningless.
callKey makeCallKey(std::string_view text);

// The text of a key, written to `out` (room for callKeyLimit bytes); returns its length.
size_t callKeyChars(callKey key, char* out);
std::string callKeyText(callKey key);

// Sorts the numbers in ascending order, in place: a radix pass on the leading bits in which they
// differ, the same for each part that is still large, and a comparison sort of the small parts.
void sortNumbers(uint64_t* first, size_t count);

}  // namespace sky
