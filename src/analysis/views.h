#pragma once
// The analysis views built from the workspace alone: the station's QSO log, the band audit, the
// historical EME stations and, for every other view name, the target table.
#include <string_view>

#include "base/table_data.h"
#include "base/utc.h"
#include "workspace/workspace.h"

namespace sky {

namespace view {
inline constexpr std::string_view dxTargets = "Worldwide directory / DX targets";
inline constexpr std::string_view qsoLog = "Station QSO log";
inline constexpr std::string_view bandAudit = "Band audit summary";
inline constexpr std::string_view historical = "Historical EME stations";
inline constexpr std::string_view newInitials = "Find New Initials";
}  // namespace view

// Builds one view afresh. `station` and `search` are compared after normalisation; `band` exactly
// (empty: all bands); `status` filters on a status cell (empty or "All": no filter); dates after `now`
// are not accepted. The rows come sorted by their first column.
tableData table(const workspace& ws, std::string_view viewName, std::string_view station,
                std::string_view band, std::string_view search, std::string_view status, instant now);

}  // namespace sky
