#pragma once
// The rules every record and every typed callsign is judged by: band names and their aliases,
// frequencies, callsigns and Maidenhead locators. Pure functions over constant tables.
//
// The patterns are small hand-written matchers (no std::regex: it recurses per character and must
// not see long outside input). They are case-sensitive and meant for `normalized` text.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sky {

// The seven band names, in the order of the band selector and of every per-band table.
inline constexpr std::array<std::string_view, 7> bands = {"50", "70", "144", "222", "432", "902", "1296"};

// True when the text is one of the seven band names, compared exactly.
bool validBand(std::string_view text);

// The band that a band name or one of its other names (2M, 70CM, 1.2G ...) stands for, after
// `normalized`; empty when it names none. The view points into static storage.
std::string_view bandAlias(std::string_view text);

// The band whose frequency range (MHz, both ends included) holds the decimal number in the text;
// empty when the text is not a decimal number or lies in no range. Static storage.
std::string_view freqBand(std::string_view text);

// True when the text holds a digit and a letter A-Z stands somewhere in front of its last digit.
bool hasLetterPrefix(std::string_view text);

// True when the (already normalised) text is a callsign: at most 24 bytes, not a locator, and
// either CALL[/SUFFIX] or PREFIX/CALL. Lower-case text is never valid.
bool validCall(std::string_view text);

// A whole-text pattern.
struct AnchoredPattern {
  bool (*test)(std::string_view);
  bool matches(std::string_view text) const { return test(text); }
};

// Where a token lies in the searched text.
struct TextSpan {
  size_t pos = 0;
  size_t len = 0;
};

// The unanchored token pattern: a run of A-Z0-9, with "/" joining further runs.
struct TokenPattern {
  // The leftmost token starting at or after `from`, taken as long as it goes; none when no A-Z0-9
  // character is left. Searching again from pos + len walks every token of the text once.
  std::optional<TextSpan> find(std::string_view text, size_t from = 0) const;
  // True when some stretch of the text is a token.
  bool matches(std::string_view text) const { return find(text).has_value(); }
};

namespace detail {
bool matchCall(std::string_view text);
bool matchGrid(std::string_view text);
bool matchBase(std::string_view text);
}  // namespace detail

// ^[A-Z0-9]{1,4}[0-9][A-Z]{1,5}(?:/[A-Z0-9]{1,8})?$
inline constexpr AnchoredPattern callPattern{&detail::matchCall};
// ^[A-R]{2}[0-9]{2}(?:[A-X]{2}(?:[0-9]{2})?)?$
inline constexpr AnchoredPattern gridPattern{&detail::matchGrid};
// ^[A-Z0-9]{1,4}[0-9][A-Z]{1,5}$
inline constexpr AnchoredPattern basePattern{&detail::matchBase};
// [A-Z0-9]+(?:/[A-Z0-9]+)*
inline constexpr TokenPattern tokenPattern{};

}  // namespace sky
