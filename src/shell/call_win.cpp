#include "shell/call_win.h"

#include <stdexcept>

#include "app/main_window.h"
#include "app/results_list.h"
#include "base/utf16.h"
#include "shell/results_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

void GdiTraits::close(type h) { gdi32().DeleteObject(h); }

Shell& shell() {
  static Shell s;
  return s;
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return user32().SendMessageW(window, message, wParam, lParam);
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
  send(h, WM_SETFONT, reinterpret_cast<WPARAM>(s.uiFont.get()), TRUE);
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
    place(idOf(p.id), p.x, p.y, p.width, p.height);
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
  for (const std::string& item : items) send(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
  send(h, CB_SETCURSEL, 0, 0);
}

int comboSelection(int id) {
  HWND h = control(id);
  if (!h) return -1;
  LRESULT i = send(h, CB_GETCURSEL);
  return i == CB_ERR ? -1 : static_cast<int>(i);
}

void comboSelect(int id, int index) {
  if (HWND h = control(id)) send(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void listSetItemCount(int count) {
  if (HWND h = control(idOf(Control::results))) send(h, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
}

int listSelectedRow() {
  HWND h = control(idOf(Control::results));
  if (!h) return -1;
  return static_cast<int>(send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The list allows one selected row, and one row has the focus: clearing those two clears every row.
// A clear addressed to all rows (item -1) makes the list visit, and notify about, each of its rows,
// which takes seconds on a table of a million rows.
void listClearSelection() {
  HWND h = control(idOf(Control::results));
  if (!h) return;
  for (UINT which : {LVNI_SELECTED, LVNI_FOCUSED}) {
    const LRESULT row = send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which);
    if (row < 0) continue;
    LVITEMW item{};
    item.state = 0;
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    send(h, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

void listRepaint() {
  if (HWND h = control(idOf(Control::results))) user32().InvalidateRect(h, nullptr, TRUE);
}

void listMarkSortColumn(int column, bool descending) {
  HWND list = control(idOf(Control::results));
  if (!list) return;
  HWND header = reinterpret_cast<HWND>(send(list, LVM_GETHEADER));
  if (!header) return;
  const bool flagsDrawn = headerDrawsSortFlags();
  const int count = static_cast<int>(send(header, HDM_GETITEMCOUNT));
  for (int i = 0; i < count; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    if (!send(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
    const HeaderSortMark mark = headerSortMark(item.fmt, i, column, descending, flagsDrawn);
    int format = mark.format;
    HBITMAP arrow = sortArrowBitmap(mark.bitmap);
    if (mark.bitmap != SortArrow::none && !arrow) format &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
    if (format == item.fmt && arrow == item.hbm) continue;
    item.fmt = format;
    item.hbm = arrow;
    send(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

void focusTextBox(int id) {
  HWND h = control(id);
  if (!h) return;
  user32().SetFocus(h);
  send(h, EM_SETSEL, 0, -1);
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
