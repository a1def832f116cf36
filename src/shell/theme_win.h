#pragma once
// The program's own colours. Decided once at start-up (never in safe start, never in high-contrast
// mode); while it is off every function here leaves the system's colours in force.
#include <windows.h>

namespace sky::shell {

void initTheme();
void freeTheme();
bool themeActive();
// The window background brush (valid while the theme is active).
HBRUSH windowBrush();
// Colours a top-level window's caption bar.
void titleChrome(HWND window);
// Colours the results list.
void applyTableTheme(HWND list);
// Lets an owner-drawn button follow the pointer: drawn hot while the pointer is over it (nothing
// while the theme is off, where buttons are the system's own).
void trackHover(HWND button);
// Paints an owner-drawn button; 0 when not handled.
LRESULT drawThemeButton(const DRAWITEMSTRUCT* item);
// Answers WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC; null: default colours.
HBRUSH themeCtl(UINT message, HDC dc, HWND control);

}  // namespace sky::shell
