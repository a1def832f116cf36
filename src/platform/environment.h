#pragma once
// What a program reads from its process environment.
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky::platform {

// The value of an environment variable, UTF-8; empty when it is unset.
std::string environmentVariable(std::string_view name);

// The folder of the running program's file, without a trailing separator.
Result<std::string> programFolder();

}  // namespace sky::platform
