#pragma once
// Errors are values that carry the one plain sentence the operator is shown.
#include <string>
#include <utility>

namespace sky {

class Error {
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

// A value beside an error: when `error` is set, `value` is not to be used.
template <class T>
struct Result {
  T value{};
  Error error;
  bool ok() const { return !error; }
};

}  // namespace sky
