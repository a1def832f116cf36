#include "shell/call.h"

#include <stdexcept>

#include "app/main_window.h"
#include "app/results_list.h"
#include "base/utf16.h"
#include "shell/results_win.h"
#include "shell/syscalls.h"

namespace sky::shell {

Shell& shell() {
  static Shell s;
  return s;
}

namespace {
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return user32().SendMessageW(window, message, wParam, lParam);
}
}  // namespace

void setFont(HWND window, HGDIOBJ font) { send(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void setIcon(HWND label, HANDLE icon) { send(label, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0); }

void comboReset(HWND box) { send(box, CB_RESETCONTENT); }

void comboAdd(HWND box, const std::vector<std::string>& items) {
  for (const std::string& item : items) send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
}

void comboSelect(HWND box, int index) { send(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

int comboSelection(HWND box) {
  LRESULT i = send(box, CB_GETCURSEL);
  return i == CB_ERR ? -1 : static_cast<int>(i);
}

void editSelectAll(HWND box) { send(box, EM_SETSEL, 0, -1); }

void buttonClick(HWND button) { send(button, BM_CLICK); }

void sendCommand(HWND window, int id, WORD code) { send(window, WM_COMMAND, MAKEWPARAM(id, code), 0); }

void requestClose(HWND window) { send(window, WM_CLOSE); }

bool postPrivate(HWND window, UINT message) { return user32().PostMessageW(window, message, 0, 0) != FALSE; }

void listUseUnicode(HWND list) { send(list, CCM_SETUNICODEFORMAT, TRUE, 0); }

void listExtendedStyle(HWND list, DWORD styles) { send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles); }

void listItemCount(HWND list, size_t count) { send(list, LVM_SETITEMCOUNT, count, 0); }

bool listDeleteFirstColumn(HWND list) { return send(list, LVM_DELETECOLUMN, 0, 0) != 0; }

void listInsertColumn(HWND list, int index, std::string_view text, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  std::wstring wideText = wide(text);
  column.pszText = wideText.data();
  column.iSubItem = index;
  send(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void listColours(HWND list, COLORREF background, COLORREF text, COLORREF textBackground) {
  send(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
  send(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
  send(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(textBackground));
}

int listNextItem(HWND list, UINT which) {
  return static_cast<int>(send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
}

void listClearRowState(HWND list, int row) {
  LVITEMW item{};
  item.state = 0;
  item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

HWND listHeader(HWND list) { return reinterpret_cast<HWND>(send(list, LVM_GETHEADER)); }

int headerCount(HWND header) { return static_cast<int>(send(header, HDM_GETITEMCOUNT)); }

bool headerItem(HWND header, int index, HDITEMW& item) {
  return send(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
}

void setHeaderItem(HWND header, int index, const HDITEMW& item) {
  send(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

HWND control(int id) {
  auto& c = shell().controls;
  auto it = c.find(id);
  return it == c.end() ? nullptr : it->second;
}

void set(HWND window, std::string_view text) {
  if (window) user32().SetWindowTextW(window, wide(text).c_str());
}
void set(int id, std::string_view text) { set(control(id), text); }

std::string textOf(HWND window) {
  if (!window) return "";
  int n = user32().GetWindowTextLengthW(window);
  if (n <= 0 || n > 32768) return "";
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int got = user32().GetWindowTextW(window, buffer.data(), n + 1);
  if (got <= 0) return "";
  buffer.resize(static_cast<size_t>(got));
  size_t nul = buffer.find(L'\0');
  if (nul != std::wstring::npos) buffer.resize(nul);
  return narrow(buffer);
}
std::string textOf(int id) { return textOf(control(id)); }

HWND child(int id, std::string_view className, std::string_view text, DWORD style) {
  Shell& s = shell();
  HWND h = user32().CreateWindowExW(0, wide(className).c_str(), wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                    0, 0, 0, 0, s.mainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                    s.instance, nullptr);
  if (!h) {
    throw std::runtime_error("Windows could not create control " + std::to_string(id) + " (" +
                             std::string(className) + ")");
  }
  s.controls[id] = h;
  setFont(h, s.uiFont.get());
  return h;
}

void place(int id, int x, int y, int width, int height) {
  HWND h = control(id);
  if (!h) return;
  int dpi = shell().dpi;
  user32().MoveWindow(h, scaled(x, dpi), scaled(y, dpi), scaledSize(width, dpi), scaledSize(height, dpi), TRUE);
}

void layout() {
  Shell& s = shell();
  RECT r{};
  if (!s.mainWindow || !user32().GetClientRect(s.mainWindow, &r)) return;
  for (const Place& p : layoutPlaces(unscaled(r.right, s.dpi), unscaled(r.bottom, s.dpi))) {
    place(p.id, p.x, p.y, p.width, p.height);
  }
}

WNDPROC replaceWindowProc(HWND window, WNDPROC proc) {
#ifdef _WIN64
  return reinterpret_cast<WNDPROC>(user32().SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
#else
  return reinterpret_cast<WNDPROC>(user32().SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(proc)));
#endif
}

void enable(int id, bool on) {
  if (HWND h = control(id)) user32().EnableWindow(h, on ? TRUE : FALSE);
}

void combo(int id, const std::vector<std::string>& items) {
  HWND h = control(id);
  if (!h) return;
  comboAdd(h, items);
  comboSelect(h, 0);
}

int comboSelection(int id) {
  HWND h = control(id);
  return h ? comboSelection(h) : -1;
}

void comboSelect(int id, int index) {
  if (HWND h = control(id)) comboSelect(h, index);
}

void listSetItemCount(int count) {
  if (HWND h = control(control::results)) listItemCount(h, static_cast<size_t>(count));
}

int listSelectedRow() {
  HWND h = control(control::results);
  return h ? listNextItem(h, LVNI_SELECTED) : -1;
}

// The list allows one selected row, and one row has the focus: clearing those two clears every row.
// A clear addressed to all rows (item -1) makes the list visit, and notify about, each of its rows,
// which takes seconds on a table of a million rows.
void listClearSelection() {
  HWND h = control(control::results);
  if (!h) return;
  for (UINT which : {LVNI_SELECTED, LVNI_FOCUSED}) {
    const int row = listNextItem(h, which);
    if (row >= 0) listClearRowState(h, row);
  }
}

void listRepaint() {
  if (HWND h = control(control::results)) user32().InvalidateRect(h, nullptr, TRUE);
}

void listMarkSortColumn(int column, bool descending) {
  HWND list = control(control::results);
  if (!list) return;
  HWND header = listHeader(list);
  if (!header) return;
  const bool flagsDrawn = headerDrawsSortFlags();
  const int count = headerCount(header);
  for (int i = 0; i < count; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    if (!headerItem(header, i, item)) continue;
    const HeaderSortMark mark = headerSortMark(item.fmt, i, column, descending, flagsDrawn);
    int format = mark.format;
    HBITMAP arrow = sortArrowBitmap(mark.bitmap);
    if (mark.bitmap != SortArrow::none && !arrow) format &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
    if (format == item.fmt && arrow == item.hbm) continue;
    item.fmt = format;
    item.hbm = arrow;
    setHeaderItem(header, i, item);
  }
}

void focusTextBox(int id) {
  HWND h = control(id);
  if (!h) return;
  user32().SetFocus(h);
  editSelectAll(h);
}

void showBusy(bool on) {
  Shell& s = shell();
  const User32& u = user32();
  if (on && s.waitCursor) {
    // Nothing is painted while the work runs: what is pending (a progress text) is painted now.
    if (s.mainWindow) u.RedrawWindow(s.mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else if (on) {
    s.cursorBeforeWork = u.SetCursor(u.LoadCursorW(nullptr, IDC_WAIT));
    s.waitCursor = true;
  } else if (s.waitCursor) {
    s.waitCursor = false;
    u.SetCursor(s.cursorBeforeWork ? s.cursorBeforeWork : u.LoadCursorW(nullptr, IDC_ARROW));
  }
}

ScreenRect workAreaOf(HWND window) {
  const User32& u = user32();
  HMONITOR monitor = u.MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !u.GetMonitorInfoW(monitor, &info)) return {};
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

void fitToWorkArea(HWND window) {
  RECT r{};
  if (!window || !user32().GetWindowRect(window, &r)) return;
  const ScreenRect now{r.left, r.top, r.right, r.bottom};
  const ScreenRect fitted = fitInto(now, workAreaOf(window));
  if (fitted == now) return;
  user32().SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.width(), fitted.height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

int messageBox(const std::string& text, unsigned flags) {
  return user32().MessageBoxW(shell().mainWindow, wide(text).c_str(), L"Skyrill", flags);
}

int mb(const std::string& text, unsigned flags) {
  if (App* app = shell().app) return app->mb(text, flags);
  return messageBox(text, flags);
}

}  // namespace sky::shell
