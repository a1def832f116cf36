/*
 * Implements the main window's control helpers on top of the `controls` map, which `child` and the
 * results list fill and which every other method reads through `control`. A missing id is never an
 * error: each method does nothing or returns -1 or null. Layout is worked out in 96-DPI units and
 * scaled to the window's DPI only when a control is moved. The results-list methods all address
 * `Control::results`. `showBusy` keeps the cursor from before the work so it can be put back.
 */
#include "shell/shell_window_win.h"

#include <stdexcept>

#include "app/main_window.h"
#include "app/results_list.h"
#include "shell/call_win.h"
#include "shell/results_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

ShellWindow* shellWindowOf(HWND window) { return static_cast<ShellWindow*>(windowData(window)); }

HWND ShellWindow::control(int id) const {
  auto it = controls.find(id);
  return it == controls.end() ? nullptr : it->second;
}

void ShellWindow::set(int id, std::string_view text) { setText(control(id), text); }

std::string ShellWindow::textOf(int id) { return shell::textOf(control(id)); }

HWND ShellWindow::child(int id, std::string_view className, std::string_view text, DWORD style) {
  // Controls start at zero size and are positioned later by `layout`; the id passed as the menu
  // handle becomes the child's control id, which `GetDlgCtrlID` returns.
  HWND h = user32().CreateWindowExW(0, wide(className).c_str(), wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                    0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                    nullptr);
  if (!h) {
    throw std::runtime_error("Windows could not create control " + std::to_string(id) + " (" +
                             std::string(className) + ")");
  }
  // A second control created with the same id replaces the map entry, so `control` then finds only
  // the newer window.
  controls[id] = h;
  setFont(h, uiFont.get());
  return h;
}

void ShellWindow::place(int id, int x, int y, int width, int height) {
  HWND h = control(id);
  if (!h) return;
  user32().MoveWindow(h, scaled(x, dpi), scaled(y, dpi), scaledSize(width, dpi), scaledSize(height, dpi), TRUE);
}

void ShellWindow::layout() {
  RECT r{};
  if (!window || !user32().GetClientRect(window, &r)) return;
  // The client size is converted to 96-DPI units so `layoutPlaces` and `place` share one unit, and
  // `place` scales each rectangle back once.
  for (const Place& p : layoutPlaces(unscaled(r.right, dpi), unscaled(r.bottom, dpi))) {
    place(idOf(p.id), p.x, p.y, p.width, p.height);
  }
}

void ShellWindow::enable(int id, bool on) {
  if (HWND h = control(id)) user32().EnableWindow(h, on ? TRUE : FALSE);
}

void ShellWindow::combo(int id, const std::vector<std::string>& items) {
  HWND h = control(id);
  if (!h) return;
  comboAdd(h, items);
  shell::comboSelect(h, 0);
}

int ShellWindow::comboSelection(int id) {
  HWND h = control(id);
  // A missing control reads the same as an empty selection.
  return h ? shell::comboSelection(h) : -1;
}

void ShellWindow::comboSelect(int id, int index) {
  if (HWND h = control(id)) shell::comboSelect(h, index);
}

void ShellWindow::listSetItemCount(int count) {
  if (HWND h = control(idOf(Control::results))) listItemCount(h, static_cast<size_t>(count));
}

int ShellWindow::listSelectedRow() {
  HWND h = control(idOf(Control::results));
  return h ? listNextItem(h, LVNI_SELECTED) : -1;
}

// The list allows one selected row, and one row has the focus: clearing those two clears every row.
// A clear addressed to all rows (item -1) makes the list visit, and notify about, each of its rows,
// which takes seconds on a table of a million rows.
void ShellWindow::listClearSelection() {
  HWND h = control(idOf(Control::results));
  if (!h) return;
  for (UINT which : {LVNI_SELECTED, LVNI_FOCUSED}) {
    const int row = listNextItem(h, which);
    // When one row is both selected and focused, it is cleared on both passes.
    if (row >= 0) listClearRowState(h, row);
  }
}

void ShellWindow::listRepaint() {
  if (HWND h = control(idOf(Control::results))) user32().InvalidateRect(h, nullptr, TRUE);
}

void ShellWindow::listMarkSortColumn(int column, bool descending) {
  HWND list = control(idOf(Control::results));
  if (!list) return;
  HWND header = listHeader(list);
  if (!header) return;
  const bool flagsDrawn = headerDrawsSortFlags();
  const int count = headerCount(header);
  for (int i = 0; i < count; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    // A column whose format cannot be read is left as it is.
    if (!headerItem(header, i, item)) continue;
    const HeaderSortMark mark = headerSortMark(item.fmt, i, column, descending, flagsDrawn);
    int format = mark.format;
    HBITMAP arrow = sortArrowBitmap(*this, mark.bitmap);
    // An arrow was wanted but no bitmap could be made, so the bitmap flags are dropped and the
    // header shows no empty bitmap slot.
    if (mark.bitmap != SortArrow::none && !arrow) format &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
    // Columns already in the wanted state are not rewritten, so a repeat call only touches columns
    // whose mark changes.
    if (format == item.fmt && arrow == item.hbm) continue;
    item.fmt = format;
    item.hbm = arrow;
    setHeaderItem(header, i, item);
  }
}

void ShellWindow::focusTextBox(int id) {
  HWND h = control(id);
  if (!h) return;
  user32().SetFocus(h);
  editSelectAll(h);
}

void ShellWindow::showBusy(bool on) {
  const User32& u = user32();
  // The first `on` saves the current cursor and shows the wait cursor; later `on` calls only force
  // a synchronous repaint. `off` restores the saved cursor, or the arrow when none was saved, and
  // does nothing when no wait cursor is shown.
  if (on && waitCursor) {
    // Nothing is painted while the work runs: what is pending (a progress text) is painted now.
    if (window) u.RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else if (on) {
    cursorBeforeWork = u.SetCursor(u.LoadCursorW(nullptr, IDC_WAIT));
    waitCursor = true;
  } else if (waitCursor) {
    waitCursor = false;
    u.SetCursor(cursorBeforeWork ? cursorBeforeWork : u.LoadCursorW(nullptr, IDC_ARROW));
  }
}

int ShellWindow::messageBox(const std::string& text, unsigned flags) {
  return user32().MessageBoxW(window, wide(text).c_str(), L"Skyrill", flags);
}

int ShellWindow::mb(const std::string& text, unsigned flags) {
  // While an App exists the box goes through it; before it exists and after it is gone, the box is
  // shown directly.
  if (app) return app->mb(text, flags);
  return messageBox(text, flags);
}

}  // namespace sky::shell
