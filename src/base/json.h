#pragma once
// JSON that keeps stored text: a validating scanner that hands out the undecoded text of members and
// elements (no document tree is built), plus compacting, re-indenting, quoting and unquoting.
//
// "Text" below is one JSON value with optional white space around it. Every function runs in time linear
// in its input and uses no recursion: nesting is limited to kMaxDepth levels, and deeper input fails with
// a message that says so.
//
// Bytes inside strings: a string may hold any byte from 0x20 up, including bytes that do not form valid
// UTF-8; stored text keeps such bytes as they are (compact and indent copy them unchanged). Decoding a
// string (unquote, object keys) turns each invalid byte into U+FFFD, and quote writes U+FFFD for it, so
// decoded and newly encoded text is always valid UTF-8. Control characters (below 0x20) in a string are
// an error, as JSON requires.
//
// Error texts name what was wrong and the byte offset in the text that was given, e.g.
// "invalid character 'x' after object key at offset 123".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky::json {

inline constexpr int kMaxDepth = 1000;

enum class Kind { Null, Bool, Number, String, Array, Object };

// "null", "a boolean", "a number", "a string", "an array", "an object": for messages.
const char* describe(Kind k);

Error validate(std::string_view text);
Result<Kind> kind(std::string_view text);

// A quicker road for the commonest stored record: an object of at most kFlatMembers members whose keys
// are printable ASCII without escapes and whose values are strings without escapes, whole numbers
// (no fraction or exponent) or null. For such text it checks the text as validate() would, fills `out`
// with each member in stored order (the key as it stands between its quotes, which without escapes is
// the decoded key, and the exact stored text of the value) and returns the number of members. For any
// other text it returns -1 and tells nothing: the text may still be valid, for ObjectReader to read.
inline constexpr int kFlatMembers = 16;
struct FlatMember {
  std::string_view key, value;
  bool asciiString = false;  // the value is a string of ASCII only: its content is the text between the quotes
};
int flatObject(std::string_view text, FlatMember (&out)[kFlatMembers]);

// Takes the elements of an array as ObjectReader::nextValue checks it, each as soon as it is checked,
// in stored order, so that a caller can read them in the same pass (text: the exact stored text of the
// element, without the white space around it).
class ElementSink {
 public:
  virtual ~ElementSink() = default;
  // An element that is a flat object, with its members as flatObject gives them.
  virtual void flat(std::string_view text, const FlatMember* members, int count) = 0;
  // Any other element.
  virtual void other(std::string_view text) = 0;
};

// Reads the elements of an array text one at a time, validating as it goes: each element is fully
// checked before it is handed out. When next() returns false, error() tells whether the text was a
// well-formed array (including only white space after it). Elements are the exact stored text,
// without surrounding white space, pointing into the given text.
class ArrayReader {
 public:
  explicit ArrayReader(std::string_view text) : text_(text) {}
  bool next(std::string_view& element);
  const Error& error() const { return error_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int state_ = 0;
  Error error_;
};

// The members of an object text, in stored order (duplicate keys are all handed out; the caller
// decides). `key` receives the decoded key; `value` the exact stored text of the value.
class ObjectReader {
 public:
  explicit ObjectReader(std::string_view text) : text_(text) {}
  bool next(std::string& key, std::string_view& value);
  // next() in two steps, so that the caller can look at the key before the value is read: the key,
  // then the value (nextValue returns false unless a key was just read). When `elements` is given and
  // the value is an array, its elements go to it as they are checked; a fault found later in the value
  // still fails it.
  bool nextKey(std::string& key);
  bool nextValue(std::string_view& value, ElementSink* elements = nullptr);
  const Error& error() const { return error_; }
  // The number of elements (or members) of the last value handed out; 0 for other kinds. Found while
  // checking the value, so a large array need not be walked once more to be counted.
  size_t valueSize() const { return valueSize_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int state_ = 0;
  size_t valueSize_ = 0;
  Error error_;
};

struct Member {
  std::string key;
  std::string_view value;
};
Result<std::vector<Member>> objectMembers(std::string_view text);
Result<std::vector<std::string_view>> arrayElements(std::string_view text);

// Insignificant white space removed; every other byte unchanged.
Result<std::string> compact(std::string_view text);

// For text already known to be valid (a loaded document, a reader's output), these make no second
// check: on other text they stay within bounds and end, but their result is unspecified.
size_t compactSize(std::string_view validText);                   // the size compact() would give
void appendCompact(std::string& out, std::string_view validText);  // appends compact()'s result
void appendUnquoted(std::string& out, std::string_view validString);  // unquote()'s result

// Buffered output for writing large documents in pieces (the snapshot writer streams to a file).
class Sink {
 public:
  explicit Sink(size_t chunk = size_t(1) << 20) : chunk_(chunk) {}
  virtual ~Sink() = default;
  void put(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= chunk_) drain();
  }
  void put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= chunk_) drain();
  }
  void newline(int depth);  // line break, then two spaces per level
  void finish() { drain(); }
  uint64_t written() const { return written_ + buf_.size(); }

 protected:
  virtual void take(std::string_view chunk) = 0;
  std::string buf_;

 private:
  void drain();
  size_t chunk_;
  uint64_t written_ = 0;
};

// Writes text already known to be valid re-indented: two spaces per level, one member or element per
// line, empty arrays and objects as [] and {}, `depth` levels of indentation for the lines after the
// first. Inside strings <, > and & are written as \u003c, \u003e, \u0026 and U+2028, U+2029 as
// \u2028, \u2029; nothing else changes.
void writeIndented(Sink& out, std::string_view validText, int depth);
// Validates, then returns writeIndented at depth 0.
Result<std::string> indent(std::string_view text);

// A JSON string for UTF-8 text, with the escapes of writeIndented; invalid bytes become U+FFFD.
std::string quote(std::string_view utf8);
void appendQuoted(std::string& out, std::string_view utf8);
// The decoded content of a string text.
Result<std::string> unquote(std::string_view text);
// An integer: a number text without fraction or exponent that fits in 64 bits.
Result<int64_t> integer(std::string_view text);

}  // namespace sky::json
