// The system's colours: the theme stays off, so Windows draws every control itself.
#include "shell/theme.h"

namespace sky::shell {

void initTheme() {}
void freeTheme() {}
bool themeActive() { return false; }
HBRUSH windowBrush() { return nullptr; }
void titleChrome(HWND) {}
void applyTableTheme(HWND) {}
LRESULT drawThemeButton(const DRAWITEMSTRUCT*) { return 0; }
HBRUSH themeCtl(UINT, HDC, HWND) { return nullptr; }

}  // namespace sky::shell
