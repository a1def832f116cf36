#pragma once
// Errors are values that carry the one plain sentence the operator is shown.
#include <cassert>
#include <string>
#include <utility>

namespace sky {

class [[nodiscard]] Error {
 public:
  Error() = default;  // no error
  static Error of(std::string text) { return Error(std::move(text)); }
  explicit operator bool() const { return failed_; }
  const std::string& text() const { return text_; }

 private:
  explicit Error(std::string text) : failed_(true), text_(std::move(text)) {}
  bool failed_ = false;
  std::string text_;
};

// A value or an error: when `error` is set, `value` is not to be used. A result is made from its
// value (`return value;`) or, when it failed, from its error (`return Error::of("...");`).
template <class T>
struct [[nodiscard]] Result {
  T value{};
  Error error;

  Result() = default;  // a default value, no error
  Result(T v) : value(std::move(v)) {}  // NOLINT: implicit, so that a function returns its value
  // NOLINT: implicit, so that a function returns its error. Only a failure makes a result this way:
  // a result made from "no error" would pass a default value for a real one.
  Result(Error e) : error(std::move(e)) { assert(error); }
  bool ok() const { return !error; }
};

}  // namespace sky
