#pragma once
// The program's own colours. Decided once at start-up (never in safe start, never in high-contrast
// mode); while it is off every function here leaves the system's colours in force. The state is the
// shell window's (ShellWindow::look).
#include <windows.h>

#include <optional>

namespace sky::shell {

class ShellWindow;

void initTheme(ShellWindow& shell);
void freeTheme(ShellWindow& shell);
bool themeActive(const ShellWindow& shell);
// The window background brush (valid while the theme is active).
HBRUSH windowBrush(const ShellWindow& shell);
// Colours a top-level window's caption bar.
void titleChrome(const ShellWindow& shell, HWND window);
// Colours the results list.
void applyTableTheme(const ShellWindow& shell, HWND list);
// Lets an owner-drawn button follow the pointer: drawn hot while the pointer is over it (nothing
// while the theme is off, where buttons are the system's own).
void trackHover(ShellWindow& shell, HWND button);
// The theme's answer to a message of a window holding themed controls (the main window and the
// scope dialog): WM_DRAWITEM paints an owner-drawn button, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and
// WM_CTLCOLORSTATIC give the colours and brush. Nothing for other messages and where the theme
// leaves the message to the default processing.
std::optional<LRESULT> themeAnswer(ShellWindow& shell, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sky::shell
