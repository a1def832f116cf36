#pragma once
// Every analysis view as shown: the view of the whole workspace, restricted to the comparison scope
// in the way each view needs.
#include <string_view>

#include "base/table_data.h"
#include "base/utc.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {

tableData scopedTable(const workspace& ws, std::string_view viewName, std::string_view station,
                      std::string_view band, std::string_view search, std::string_view status, instant now,
                      const comparisonScope& scope);

}  // namespace sky
