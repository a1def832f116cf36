/*
 * Wraps user32 calls in typed functions that each take the window they act on and keep no state of
 * their own. Every window message here except postPrivate's goes through send, which reaches
 * SendMessageW through the bound user32 table from syscalls_win.h. Text crosses these functions as
 * UTF-8 and is widened or narrowed at each call. The procedure and user-data accessors choose the
 * pointer-sized or the 32-bit call at compile time. fitToWorkArea combines workAreaOf with the
 * application's fitInto rule.
 */
#include "shell/call_win.h"

#include "shell/syscalls_win.h"

namespace sky::shell {

namespace {
// Sends synchronously: the call returns only after the target window has handled the message, so
// any pointer passed in lParam need only live for the call.
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return user32().SendMessageW(window, message, wParam, lParam);
}
}  // namespace

void setFont(HWND window, HGDIOBJ font) { send(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void setIcon(HWND label, HICON icon) { send(label, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0); }

void comboReset(HWND box) { send(box, CB_RESETCONTENT); }

void comboAdd(HWND box, const std::vector<std::string>& items) {
  // The temporary wide string lives to the end of this statement, which is long enough because
  // send returns only after the box has taken the item.
  for (const std::string& item : items) send(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
}

void comboSelect(HWND box, int index) { send(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

int comboSelection(HWND box) {
  LRESULT i = send(box, CB_GETCURSEL);
  // With nothing selected the box answers CB_ERR, and this maps it so that -1 is the single value
  // meaning no selection.
  return i == CB_ERR ? -1 : static_cast<int>(i);
}

// A start of 0 and an end of -1 select all the text of an edit control.
void editSelectAll(HWND box) { send(box, EM_SETSEL, 0, -1); }

void buttonClick(HWND button) { send(button, BM_CLICK); }

// An lParam of 0 marks a command with no control handle; MAKEWPARAM puts id in the low word and
// code in the high word.
void sendCommand(HWND window, int id, WORD code) { send(window, WM_COMMAND, MAKEWPARAM(id, code), 0); }

void requestClose(HWND window) { send(window, WM_CLOSE); }

// Posted, not sent: the call returns at once and the window handles the message later, which is
// why it carries no pointers.
bool postPrivate(HWND window, UINT message) { return user32().PostMessageW(window, message, 0, 0) != FALSE; }

void listUseUnicode(HWND list) { send(list, CCM_SETUNICODEFORMAT, TRUE, 0); }

void listExtendedStyle(HWND list, DWORD styles) { send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles); }

// For an owner-data list this is the whole row count; the list asks for cell text later through
// LVN_GETDISPINFOW.
void listItemCount(HWND list, size_t count) { send(list, LVM_SETITEMCOUNT, count, 0); }

// Always deletes column 0, and a nonzero answer means a column was removed, so a caller can loop
// until it gets false to clear every column.
bool listDeleteFirstColumn(HWND list) { return send(list, LVM_DELETECOLUMN, 0, 0) != 0; }

void listInsertColumn(HWND list, int index, std::string_view text, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  std::wstring wideText = wide(text);
  // pszText points into wideText, which outlives the synchronous send.
  column.pszText = wideText.data();
  // Giving the column the subitem number equal to its index means a cell request for column j
  // arrives with iSubItem j.
  column.iSubItem = index;
  send(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void listColours(HWND list, COLORREF background, COLORREF text, COLORREF textBackground) {
  send(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
  send(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
  send(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(textBackground));
}

int listNextItem(HWND list, UINT which) {
  // Starting at -1 searches from the first row; with LVNI_SELECTED it gives the selected row, or
  // -1 when there is none.
  return static_cast<int>(send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
}

void listClearRowState(HWND list, int row) {
  LVITEMW item{};
  item.state = 0;
  // Only the bits named in stateMask change, so state 0 clears focus and selection and leaves any
  // other state bits alone.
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

void setText(HWND window, std::string_view text) {
  if (window) user32().SetWindowTextW(window, wide(text).c_str());
}

std::string textOf(HWND window) {
  if (!window) return "";
  int n = user32().GetWindowTextLengthW(window);
  // A length of 0 returns "" at once, and the 32768 cap bounds the buffer allocated below.
  if (n <= 0 || n > 32768) return "";
  // One extra unit for the terminating NUL that GetWindowTextW writes.
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int got = user32().GetWindowTextW(window, buffer.data(), n + 1);
  if (got <= 0) return "";
  // got can be smaller than n, so the buffer is trimmed to got and then to the first NUL, keeping
  // only the characters actually copied.
  buffer.resize(static_cast<size_t>(got));
  size_t nul = buffer.find(L'\0');
  if (nul != std::wstring::npos) buffer.resize(nul);
  return narrow(buffer);
}

WNDPROC replaceWindowProc(HWND window, WNDPROC proc) {
#ifdef _WIN64
  // On 64-bit builds a procedure pointer needs the LongPtr accessor; 32-bit builds use
  // SetWindowLongW with the GWL index.
  return reinterpret_cast<WNDPROC>(user32().SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
#else
  return reinterpret_cast<WNDPROC>(user32().SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(proc)));
#endif
}

void keepWindowData(HWND window, void* data) {
#ifdef _WIN64
  user32().SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
#else
  user32().SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG>(data));
#endif
}

void* windowData(HWND window) {
#ifdef _WIN64
  return reinterpret_cast<void*>(user32().GetWindowLongPtrW(window, GWLP_USERDATA));
#else
  return reinterpret_cast<void*>(user32().GetWindowLongW(window, GWL_USERDATA));
#endif
}

ScreenRect workAreaOf(HWND window) {
  const User32& u = user32();
  HMONITOR monitor = u.MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A null monitor or a failed GetMonitorInfoW gives the value-initialised ScreenRect.
  if (!monitor || !u.GetMonitorInfoW(monitor, &info)) return {};
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

void fitToWorkArea(HWND window) {
  RECT r{};
  // A null window or an unreadable rectangle leaves the window where it is.
  if (!window || !user32().GetWindowRect(window, &r)) return;
  const ScreenRect now{r.left, r.top, r.right, r.bottom};
  const ScreenRect fitted = fitInto(now, workAreaOf(window));
  // SetWindowPos is skipped when fitInto changes nothing, so a window already inside its work area
  // is not moved.
  if (fitted == now) return;
  // SWP_NOZORDER and SWP_NOACTIVATE keep the stacking order and the active window as they are.
  user32().SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.width(), fitted.height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace sky::shell
