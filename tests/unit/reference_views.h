#pragma once
// The analysis views as plainly as they can be written: maps keyed by text, one pass per band, the
// table's own sort at the end. The fast view builders are checked against these on generated
// workspaces; nothing here is meant to be quick.
#include <string_view>

#include "base/table_data.h"
#include "base/utc.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky::reference {

tableData scopedTable(const workspace& ws, std::string_view viewName, std::string_view station,
                      std::string_view band, std::string_view search, std::string_view status, instant now,
                      const comparisonScope& scope);

}  // namespace sky::reference
