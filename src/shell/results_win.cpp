/*
 * Drives the main window's results list. initTable creates an owner-data report list view,
 * loadTable resets its columns and row count for a new table, and listNotify answers cell requests
 * from the application's shown table and passes header clicks and double-clicks to the
 * application. No cell text is stored in the control. Header sort arrows are drawn once into
 * screen-compatible bitmaps and cached in the shell window's two slots. Whether the header draws
 * its own sort flags depends on the common controls' major version, which is read once.
 */
#include "shell/results_win.h"

#include <stdexcept>
#include <utility>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/results_list.h"
#include "shell/call_win.h"
#include "shell/shell_window_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

namespace {
// A table has at most 127 columns; more deletions than that mean the control is not ours to reset.
constexpr int columnResetLimit = 128;

// The major version of the bound comctl32; 0 when it does not say.
unsigned commonControlsMajor() {
  // The static initialiser runs once per process; a missing DllGetVersion or a failed call gives
  // 0.
  static const unsigned major = [] {
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    const DLLGETVERSIONPROC get = comctl32Version().DllGetVersion;
    return get && SUCCEEDED(get(&info)) ? static_cast<unsigned>(info.dwMajorVersion) : 0u;
  }();
  return major;
}

// A bitmap compatible with the screen and a memory device context to draw it in; both empty when
// GDI refuses either.
struct Canvas {
  // Declared before the bitmap, so the bitmap is destroyed first and the device context last.
  MemoryDc dc;
  GdiObject bitmap;
};
Canvas screenCanvas(int width, int height) {
  const Gdi32& g = gdi32();
  const WindowDc screen = windowDc(nullptr);
  if (!screen) return {};
  Canvas c{MemoryDc(g.CreateCompatibleDC(screen.get().dc)), GdiObject()};
  // The bitmap is made compatible with the screen, not with the new memory DC, whose default
  // bitmap is monochrome.
  if (c.dc) c.bitmap.reset(g.CreateCompatibleBitmap(screen.get().dc, width, height));
  // Without a bitmap the whole Canvas comes back empty, and any memory DC already made is released
  // here.
  return c.bitmap ? std::move(c) : Canvas{};
}

// The arrow in the button text colour on the button face, the colours the header is drawn in.
HBITMAP drawSortArrow(bool descending, int dpi) {
  const Gdi32& g = gdi32();
  const User32& u = user32();
  const ArrowSize size = sortArrowSize(dpi);
  Canvas canvas = screenCanvas(size.width, size.height);
  if (!canvas.bitmap) return nullptr;
  HDC dc = canvas.dc.get();
  {
    // The guards put back the original bitmap, pen and brush in reverse order when this block
    // ends.
    const Selected bitmap = select(dc, canvas.bitmap.get());
    RECT all{0, 0, size.width, size.height};
    u.FillRect(dc, &all, u.GetSysColorBrush(COLOR_BTNFACE));
    const COLORREF ink = u.GetSysColor(COLOR_BTNTEXT);
    const Selected pen = select(dc, g.GetStockObject(DC_PEN));
    const Selected brush = select(dc, g.GetStockObject(DC_BRUSH));
    // The stock DC_PEN and DC_BRUSH take their colours from these calls, so no pen or brush object
    // is created.
    g.SetDCPenColor(dc, ink);
    g.SetDCBrushColor(dc, ink);
    POINT corners[3];
    const auto triangle = sortArrowTriangle(size.width, size.height, descending);
    for (size_t i = 0; i < triangle.size(); ++i) corners[i] = {triangle[i].x, triangle[i].y};
    g.Polygon(dc, corners, 3);
  }  // brush, pen and bitmap deselected before the device context goes
  // release hands the bitmap to the caller, and the memory DC is deleted when canvas ends.
  return static_cast<HBITMAP>(canvas.bitmap.release());
}
}  // namespace

bool headerDrawsSortFlags() { return headerDrawsSortArrows(commonControlsMajor()); }

HBITMAP sortArrowBitmap(ShellWindow& s, SortArrow arrow) {
  if (arrow == SortArrow::none) return nullptr;
  GdiObject& slot = arrow == SortArrow::up ? s.sortArrowUp : s.sortArrowDown;
  // A failed draw leaves the slot empty, so the next call tries again; a successful one is kept
  // for every later call.
  if (!slot) slot.reset(drawSortArrow(arrow == SortArrow::down, s.dpi));
  return static_cast<HBITMAP>(slot.get());
}

void initTable(ShellWindow& s) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  // The list view class must be registered before CreateWindowExW can create a WC_LISTVIEWW
  // window.
  if (!comctl32().InitCommonControlsEx(&icc)) throw std::runtime_error("InitCommonControlsEx failed");
  // LVS_OWNERDATA makes the control keep only a row count, and LVS_SINGLESEL allows at most one
  // selected row.
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;
  HWND list = user32().CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", style, 0, 0, 0, 0, s.window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(Control::results))),
                                       s.instance, nullptr);
  // The handle is stored even when it is null, so later lookups get null and loadTable does
  // nothing.
  s.controls[idOf(Control::results)] = list;
  if (!list) return;
  listUseUnicode(list);
  setFont(list, s.uiFont.get());
  listExtendedStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
}

void loadTable(ShellWindow& s, const tableData& table) {
  HWND list = s.control(idOf(Control::results));
  if (!list) return;
  // The row count is set to zero first, so no cell is requested while the columns change.
  listItemCount(list, 0);
  // Deletes column 0 until none is left; since a table has at most 127 columns, reaching 128
  // deletions means the reset is not ending.
  for (int deleted = 0; listDeleteFirstColumn(list);) {
    if (++deleted >= columnResetLimit) throw std::runtime_error("Results table column reset exceeded limit");
  }
  int dpi = s.dpi;
  for (size_t j = 0; j < table.Headers.size(); ++j) {
    // The width comes from the header text and is scaled to the window's DPI.
    listInsertColumn(list, static_cast<int>(j), table.Headers[j], scaled(columnWidth(table.Headers[j]), dpi));
  }
  listItemCount(list, table.Rows.size());
  // Marks the whole list for erasing and repainting, so rows of the old table do not stay on
  // screen.
  user32().InvalidateRect(list, nullptr, TRUE);
  s.enable(idOf(Control::exportView), true);
}

LRESULT listNotify(ShellWindow& s, const NMHDR* header) {
  // Notifications from other controls, or those arriving before the application is attached, are
  // answered 0 and not handled.
  if (!header || !s.app || header->hwndFrom != s.control(idOf(Control::results))) return 0;
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header))->item;
      if (item.mask & LVIF_TEXT) {
        // cellText writes the shown table's cell at row iItem and column iSubItem into the list's
        // buffer, limited to cchTextMax UTF-16 units.
        cellText(s.app->shown.currentTable, item.iItem, item.iSubItem,
                 reinterpret_cast<char16_t*>(item.pszText), item.cchTextMax);
      }
      break;
    }
    case LVN_COLUMNCLICK:
      // iSubItem is the index of the clicked column.
      sortByHeader(*s.app, reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
      break;
    case NM_DBLCLK:
      showDetails(*s.app);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace sky::shell
