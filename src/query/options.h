#pragma once
// Command-line options of SkyrillQuery: long options only ("--name VALUE", "--name=VALUE" or a bare
// "--flag"), the rest positional. Every mistake is a usage error, which the program reports with
// exit code 2 (errors of the work itself exit with 1).
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky::query {

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  bool takesValue;
};

class Options {
 public:
  // Reads `args` (the words after the command's name) against the command's options. --help and the
  // hidden --stats are known to every command. The error is a usage error.
  static Result<Options> parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs);

  bool has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  std::optional<std::string> value(std::string_view name) const;
  const std::vector<std::string>& positional() const { return positional_; }

  // Usage errors (none when the rule holds):
  Error required(std::initializer_list<std::string_view> names) const;  // each must be given
  Error exclusive(std::initializer_list<std::string_view> names) const;  // at most one of them
  // `requires_` only together with `other`.
  Error onlyWith(std::string_view requires_, std::string_view other) const;
  // Exactly the positional arguments named in `names` (in order).
  Error positionalCount(std::initializer_list<std::string_view> names) const;

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
};

}  // namespace sky::query
