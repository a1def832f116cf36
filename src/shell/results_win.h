#pragma once
// The results list: an owner-data list view in report mode that asks for each visible cell of the
// application's shown table (nothing is copied into the control).
#include <windows.h>

#include "app/results_list.h"
#include "base/table_data.h"

namespace sky::shell {

class ShellWindow;

// Creates the list view (Control::results). Raises "InitCommonControlsEx failed".
void initTable(ShellWindow& shell);
// Loads the columns of `table` and its row count; enables the CSV export.
void loadTable(ShellWindow& shell, const sky::tableData& table);
// WM_NOTIFY of the main window: cell requests, header clicks, double-clicks. Always 0.
LRESULT listNotify(ShellWindow& shell, const NMHDR* header);

// True when the loaded common controls draw the header's sort flags (version 6 and later).
bool headerDrawsSortFlags();
// The header bitmap of `arrow`, drawn once per direction at the window's DPI and kept by the shell
// window; null for SortArrow::none or when GDI refuses.
HBITMAP sortArrowBitmap(ShellWindow& shell, sky::SortArrow arrow);

}  // namespace sky::shell
