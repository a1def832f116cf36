#pragma once
// The desktop program's one state object: the main window and its controls by id, the fonts and
// icons, the wait cursor, the header's sort arrows, the theme and the start-up record. The program's
// entry owns it (program/desktop_main_win.cpp); the window procedure reaches it through the main window's
// user data, everything else is handed it. UI thread only.
#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/diagnostics.h"
#include "app/theme.h"
#include "shell/owners_win.h"
#include "shell/startup_win.h"

namespace sky::shell {

// The program's own colours once decided (theme_win.cpp), and the owner-drawn button under the
// pointer with the procedures its hover tracking stands in front of.
struct ThemeState {
  theme::Palette palette = theme::palette(Edition::standard);
  bool active = false;
  GdiObject windowBrush;
  GdiObject controlBrush;
  HWND hot = nullptr;
  std::map<HWND, WNDPROC> procedures;
};

// What start-up records (startup_win.cpp): the stage under way and its log, whether one failed.
struct StartupState {
  bool safeStart = false;
  std::string stage = "Before initialization";
  DiagnosticsLog log;
  bool failed = false;
  bool boxesShown = false;  // user32 is bound: a failure can be shown in a message box
#if SKYRILL_TEST_HOOKS
  TestHooks hooks;
#endif
};

class ShellWindow {
 public:
  explicit ShellWindow(Edition e) : edition(e) {}
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  App* app = nullptr;  // set while the application object exists
  const Edition edition;
  HINSTANCE instance = nullptr;
  HWND window = nullptr;  // the main window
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
  ThemeState look;
  StartupState startup;

  // --- controls by id ---
  HWND control(int id) const;  // null when missing
  void set(int id, std::string_view text);
  std::string textOf(int id);
  // Creates a main-window control (WS_CHILD | WS_VISIBLE added), records it and gives it the UI
  // font. Raises "Windows could not create control %d (%s)" when Windows refuses.
  HWND child(int id, std::string_view className, std::string_view text, DWORD style);
  // Moves a control, in 96-DPI units; widths and heights of 0 or less count as 1.
  void place(int id, int x, int y, int width, int height);
  // Places every control for the current client size.
  void layout();
  void enable(int id, bool on);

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

  // --- boxes ---
  // A message box titled "Skyrill", owned by the main window; counts as a modal dialog while open.
  int mb(const std::string& text, unsigned flags);
  // The same box, not counted (for callers that count it themselves).
  int messageBox(const std::string& text, unsigned flags);
};

// The state object the main window keeps in its user data from WM_NCCREATE on; null before.
ShellWindow* shellWindowOf(HWND window);

}  // namespace sky::shell
