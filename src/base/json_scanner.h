#pragma once
// The validating scanner behind json.h: walks one value at a time with an explicit stack, so nesting
// costs no call depth and every byte is looked at a bounded number of times.
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"
#include "base/error.h"
#include "base/json.h"

namespace sky::json::detail {

using scan::isSpace;

struct Scanner {
  std::string_view s;
  size_t pos = 0;
  Error error;
  size_t outerCommas = 0;  // commas directly inside the outermost container of the last value()
  // When set and the value that value() reads is an array, each of its elements (without the white
  // space around it) goes here as it is checked; its flat objects with their members read into
  // `flatRoom` (room for kFlatMembers, given with `elements`).
  ElementSink* elements = nullptr;
  FlatMember* flatRoom = nullptr;
  // Elements of an array that are flat objects are checked by flatObjectAt; off, only by the general
  // walk below, which is what the quicker road is checked against.
  bool flatRoad = true;

  void skipSpace() { pos = scan::spaceEnd(s, pos); }
  bool atEnd() const { return pos >= s.size(); }

  // Each returns false after setting `error`.
  bool value(int maxDepth);  // one complete value starting at pos (white space already skipped)
  bool string();             // pos at the opening quote; ends after the closing quote
  bool number();
  bool literal(std::string_view word);
  bool scalar();
  bool key();                // an object key, white space and the colon

  bool endOfInput();                          // "unexpected end of JSON input"
  bool invalid(const char* context);          // "invalid character ... <context> at offset N"
  bool expectEnd();                           // only white space may follow the top-level value
  // When the value at pos is not of the wanted kind: its own syntax error if it has one, else
  // "expected <wanted>, found <kind> at offset N".
  bool wrongKind(const char* wanted);
};

Kind kindAt(char first);

// flatObject's reading of one object starting at `pos` (no white space before it): the index past its
// closing brace, or npos when it is not such an object. `out` may be null when only the check is wanted.
size_t flatObjectAt(std::string_view s, size_t pos, FlatMember* out, int& count);

// validate() with every element read by the general walk alone.
Error validateWithoutFlatRoad(std::string_view text);

// Decodes the inside of a string token (between its quotes) already known to be valid.
void decodeString(std::string_view inside, std::string& out);

}  // namespace sky::json::detail
