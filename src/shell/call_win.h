#pragma once
// The call layer of the desktop program: stateless typed wrappers over Windows, each taking the
// window it acts on. Every raw window message of the program is sent here (call_win.cpp) and
// nowhere else; the main window's state and its controls by id are in shell_window_win.h.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "platform/wide_text_win.h"

namespace sky::shell {

// --- text --- (UTF-16 for Windows calls: platform/wide_text_win.h)
using platform::narrow;
using platform::wide;

// --- windows ---
// Sets a window's text; nothing for a null window.
void setText(HWND window, std::string_view text);
// The text of a window; "" when it is longer than 32768 characters or cannot be read.
std::string textOf(HWND window);
// Puts `proc` in place of the window's procedure; the one it replaced (null on failure).
WNDPROC replaceWindowProc(HWND window, WNDPROC proc);
// The pointer kept in a window's user data (GWLP_USERDATA); null until one is kept.
void keepWindowData(HWND window, void* data);
void* windowData(HWND window);

// --- typed messages: every raw window message of the program is sent by one of these ---
void setFont(HWND window, HGDIOBJ font);           // WM_SETFONT, redrawn
void setIcon(HWND label, HICON icon);              // STM_SETICON of an SS_ICON static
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
int listNextItem(HWND list, UINT which);     // the first row in state `which` (LVNI_*); -1 when none
void listClearRowState(HWND list, int row);  // neither selected nor focused
HWND listHeader(HWND list);
int headerCount(HWND header);
bool headerItem(HWND header, int index, HDITEMW& item);  // reads the fields item.mask names
void setHeaderItem(HWND header, int index, const HDITEMW& item);

// --- the main window on the screen ---
// The work area of the monitor that holds most of `window`; empty when it cannot be read.
ScreenRect workAreaOf(HWND window);
// Moves and shrinks the window into the work area of its monitor where it does not fit.
void fitToWorkArea(HWND window);

}  // namespace sky::shell
