/*
 * Parses a command's words into named option values and positional words in one pass and stops at
 * the first usage error; each check method then tests one rule and returns an error or none.
 * Values are stored by name, with an empty string for a flag, so has() tests whether an option was
 * given and value() returns its text.
 */
#include "query/options.h"

namespace sky::query {

namespace {
// These are searched before the command's specs, so a command spec with the same name is never
// found.
constexpr OptionSpec kCommon[] = {{"help", false}, {"stats", false}};
}

Result<Options> Options::parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs) {
  auto find = [&](std::string_view name) -> const OptionSpec* {
    for (const OptionSpec& s : kCommon)
      if (s.name == name) return &s;
    for (const OptionSpec& s : specs)
      if (s.name == name) return &s;
    return nullptr;
  };
  Result<Options> out;
  Options& o = out.value;
  bool onlyPositional = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A word shorter than two characters, such as "-", or one not starting with "--" is
    // positional, as is every word after "--".
    if (onlyPositional || word.size() < 2 || word.compare(0, 2, "--") != 0) {
      o.positional_.push_back(word);
      continue;
    }
    if (word == "--") {  // everything after it is positional, even when it begins with "--"
      onlyPositional = true;
      continue;
    }
    std::string name = word.substr(2);
    std::optional<std::string> attached;
    // For example, "--kind=adif" gives the name "kind" and the value "adif", and "--out=" gives an
    // empty attached value.
    if (size_t eq = name.find('='); eq != std::string::npos) {
      attached = name.substr(eq + 1);
      name.resize(eq);
    }
    const OptionSpec* spec = find(name);
    Error e;
    if (!spec) {
      e = Error::of("unknown option --" + name);
    } else if (o.values_.count(name)) {
      e = Error::of("option --" + name + " given twice");
    } else if (!spec->takesValue) {
      if (attached) e = Error::of("option --" + name + " takes no value");
      o.values_[name] = "";
    } else if (attached) {
      o.values_[name] = *attached;
    } else if (i + 1 < args.size()) {
      o.values_[name] = args[++i];
    } else {
      e = Error::of("option --" + name + " needs a value");
    }
    if (e) {
      // The first error ends the parse, and the remaining words are not read.
      return e;
    }
  }
  return out;
}

std::optional<std::string> Options::value(std::string_view name) const {
  auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

Error Options::required(std::initializer_list<std::string_view> names) const {
  for (std::string_view n : names)
    if (!has(n)) return Error::of("option --" + std::string(n) + " is required");
  return {};
}

// Only the first clash is reported, naming the earlier option first, for example "options --adif
// and --cabrillo exclude each other".
Error Options::exclusive(std::initializer_list<std::string_view> names) const {
  std::string first;
  for (std::string_view n : names) {
    if (!has(n)) continue;
    if (!first.empty())
      return Error::of("options --" + first + " and --" + std::string(n) + " exclude each other");
    first = n;
  }
  return {};
}

Error Options::onlyWith(std::string_view requires_, std::string_view other) const {
  if (has(requires_) && !has(other))
    return Error::of("option --" + std::string(requires_) + " needs --" + std::string(other));
  return {};
}

// For example, with {"SNAPSHOT or --new"} and no positional word the error is "missing SNAPSHOT or
// --new"; with two words the second is unexpected; with an empty list any positional word is
// unexpected.
Error Options::positionalCount(std::initializer_list<std::string_view> names) const {
  size_t i = 0;
  for (std::string_view n : names) {
    if (i >= positional_.size()) return Error::of("missing " + std::string(n));
    ++i;
  }
  if (positional_.size() > i) return Error::of("unexpected argument \"" + positional_[i] + "\"");
  return {};
}

}  // namespace sky::query
