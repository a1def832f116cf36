#pragma once
// The call layer of the desktop program: the one shell state (handles, DPI, controls), typed
// wrappers of the window messages the program sends, and the small helpers the window, the port and
// the dialogs build on. Every raw message number of the program is here or in call_win.cpp.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/main_window.h"
#include "platform/wide_text_win.h"
#include "shell/owners_win.h"

namespace sky::shell {

// The desktop program's window state: one instance, UI thread only.
struct Shell {
  App* app = nullptr;  // set once the application object exists
  Edition edition = Edition::standard;
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  int dpi = 96;
  GdiObject uiFont;
  GdiObject titleFont;
  Icon headerIcon;  // the icon beside the title, at the window's DPI
  Icon smallIcon;   // the window class's small icon
  std::map<int, HWND> controls;  // filled by `child` and the results list
  bool waitCursor = false;        // long work shows the wait cursor (showBusy)
  HCURSOR cursorBeforeWork = nullptr;
  GdiObject sortArrowUp;    // the header's sort arrows where common controls do not draw them,
  GdiObject sortArrowDown;  // drawn on first use (sortArrowBitmap)
};
Shell& shell();

// --- text --- (UTF-16 for Windows calls: platform/wide_text_win.h)
using platform::narrow;
using platform::wide;

// --- controls ---
HWND control(int id);  // null when missing
void set(HWND window, std::string_view text);
void set(int id, std::string_view text);
// The text of a control; "" when it is longer than 32768 characters or cannot be read.
std::string textOf(HWND window);
std::string textOf(int id);
// Creates a main-window control (WS_CHILD | WS_VISIBLE added), records it and gives it the UI
// font. Raises "Windows could not create control %d (%s)" when Windows refuses.
HWND child(int id, std::string_view className, std::string_view text, DWORD style);
// Moves a control, in 96-DPI units; widths and heights of 0 or less count as 1.
void place(int id, int x, int y, int width, int height);
// Places every control for the current client size.
void layout();
void enable(int id, bool on);

// Puts `proc` in place of the window's procedure; the one it replaced (null on failure).
WNDPROC replaceWindowProc(HWND window, WNDPROC proc);

// --- drop-down lists ---
void combo(int id, const std::vector<std::string>& items);  // adds the items, selects the first
int comboSelection(int id);                                 // -1 when none
void comboSelect(int id, int index);                        // -1 clears

// --- the results list ---
void listSetItemCount(int count);
int listSelectedRow();  // -1 when none
void listClearSelection();
void listRepaint();
// Marks the header of `column` with the sort direction and clears the mark of every other column
// (-1: none marked). The header texts stay as they are.
void listMarkSortColumn(int column, bool descending);

// --- keyboard and pointer ---
// Gives a text box the keyboard focus with its text selected.
void focusTextBox(int id);
// The wait cursor while long work runs, or the cursor from before it; on again during the work:
// what is pending on the window is painted at once.
void showBusy(bool on);

// --- the main window on the screen ---
// The work area of the monitor that holds most of `window`; empty when it cannot be read.
ScreenRect workAreaOf(HWND window);
// Moves and shrinks the window into the work area of its monitor where it does not fit.
void fitToWorkArea(HWND window);

// --- boxes ---
// A message box titled "Skyrill", owned by the main window; counts as a modal dialog while open.
int mb(const std::string& text, unsigned flags);
// The same box, not counted (for callers that count it themselves).
int messageBox(const std::string& text, unsigned flags);

// --- typed messages: every raw window message of the program is sent by one of these ---
void setFont(HWND window, HGDIOBJ font);           // WM_SETFONT, redrawn
void setIcon(HWND label, HANDLE icon);             // STM_SETICON of an SS_ICON static
void comboReset(HWND box);                         // CB_RESETCONTENT
void comboAdd(HWND box, const std::vector<std::string>& items);  // CB_ADDSTRING each
void comboSelect(HWND box, int index);             // CB_SETCURSEL; -1 clears
int comboSelection(HWND box);                      // CB_GETCURSEL; -1 when none
void editSelectAll(HWND box);                      // EM_SETSEL 0..-1
void buttonClick(HWND button);                     // BM_CLICK
void sendCommand(HWND window, int id, WORD code);  // WM_COMMAND without a control handle
void requestClose(HWND window);                    // WM_CLOSE, sent
// Posts a private message (WM_APP and above) with no parameters; false when it cannot be queued.
bool postPrivate(HWND window, UINT message);

// The list view: Unicode items, extended styles, the owner-data row count, columns, colours, rows.
void listUseUnicode(HWND list);
void listExtendedStyle(HWND list, DWORD styles);
void listItemCount(HWND list, size_t count);
bool listDeleteFirstColumn(HWND list);  // false when there is none left
void listInsertColumn(HWND list, int index, std::string_view text, int width);
void listColours(HWND list, COLORREF background, COLORREF text, COLORREF textBackground);
int listNextItem(HWND list, UINT which);  // the first row in state `which` (LVNI_*); -1 when none
void listClearRowState(HWND list, int row);  // neither selected nor focused
HWND listHeader(HWND list);
int headerCount(HWND header);
bool headerItem(HWND header, int index, HDITEMW& item);  // reads the fields item.mask names
void setHeaderItem(HWND header, int index, const HDITEMW& item);

}  // namespace sky::shell
