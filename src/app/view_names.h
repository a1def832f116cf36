#pragma once
// The views that the dataset refresh shows from kept tables rather than from the analysis builders
// (those name their own views in analysis/views.h), and the view list of the selector.
#include <string>
#include <string_view>
#include <vector>

#include "analysis/views.h"
#include "app/edition.h"

namespace sky {

namespace view {
inline constexpr std::string_view lastImport = "Last import review";
inline constexpr std::string_view lookup = "General callsign lookup (unverified)";
inline constexpr std::string_view sources = "Manage imported directory files";
inline constexpr std::string_view skim = "SKIM results";
}  // namespace view

// The views of the view selector, in order; the x1zd edition adds "SKIM results".
std::vector<std::string> viewNames(Edition e);

}  // namespace sky
