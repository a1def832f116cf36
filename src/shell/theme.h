#pragma once
// The program's own colours. Decided once at start-up (never in safe start, never in high-contrast
// mode); while it is off every function here leaves the system's colours in force.
#include <windows.h>

#include <optional>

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
// The theme's answer to a message of a window holding themed controls (the main window and the
// scope dialog): WM_DRAWITEM paints an owner-drawn button, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and
// WM_CTLCOLORSTATIC give the colours and brush. Nothing for other messages and where the theme
// leaves the message to the default processing.
std::optional<LRESULT> themeAnswer(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sky::shell
