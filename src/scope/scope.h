#pragma once
// Comparison scopes: the UTC windows an analysis view is restricted to, parsed from the operator's text.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/utc.h"
#include "workspace/workspace.h"

namespace sky {

// Half-open interval [Start, End); no End means the window never closes.
struct utcWindow {
  instant Start;
  std::optional<instant> End;
  bool operator==(const utcWindow&) const = default;
};

struct comparisonScope {
  std::string Mode = "All historical data";
  std::string Name;
  std::string Input;
  std::vector<utcWindow> Windows;  // sorted by Start; empty means the whole history
  bool operator==(const comparisonScope&) const = default;
};

// The five modes, in the order the scope dialog offers them.
inline constexpr std::array<std::string_view, 5> scopeModes = {
    "All historical data", "Selected UTC date", "Custom date range", "Since UTC date/time",
    "Operating event"};

// One boundary: a 10-byte date or a canonical date-time. As an end it moves past the named day or
// second, so that the text itself is included.
Result<instant> parseBoundary(std::string_view text, bool end);

// The operator's choice of mode, event name and date text as a scope.
Result<comparisonScope> parseScope(std::string_view mode, std::string_view name,
                                   std::string_view input);

bool contains(const comparisonScope& scope, instant t);

// The instant of a QSO from its Day and UTC fields, when they form a valid date and time.
std::optional<instant> qTime(const contact& c);

std::string label(const comparisonScope& scope);
std::string description(const comparisonScope& scope);
bool historical(const comparisonScope& scope);

}  // namespace sky
