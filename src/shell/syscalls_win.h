#pragma once
// The functions the desktop program calls in the Windows system libraries, one typed list per
// library. Each list is bound once, by full path from the system directory, and kept for the life
// of the process; the pointers have the exact types of the Windows headers, so every call is type
// checked. kernel32 is linked normally and is not listed here.
//
// user32, gdi32, comdlg32 and comctl32 are bound at start-up (bindSystemLibraries); shell32 and
// dwmapi when first used. dwmapi is optional: its functions stay null when it or they are missing.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dwmapi.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/sysdll_win.h"

namespace sky::shell {

// A window's procedure and user data take pointer-sized calls in the 64-bit build; in the 32-bit
// build GetWindowLongW and SetWindowLongW (listed below) are those calls and the ...Ptr names only
// macros for them.
#ifdef _WIN64
#define SKY_USER32_WIDE(X) X(GetWindowLongPtrW) X(SetWindowLongPtrW)
#else
#define SKY_USER32_WIDE(X)
#endif

#define SKY_USER32(X)                                                                               \
  X(AppendMenuW) X(CallWindowProcW) X(CreateAcceleratorTableW) X(CreateMenu) X(CreatePopupMenu)    \
  X(CreateWindowExW) X(DefWindowProcW) X(DestroyAcceleratorTable) X(GetMonitorInfoW)                 \
  X(MonitorFromWindow) X(RedrawWindow) X(SetCursor) X(SetWindowPos) X(TrackMouseEvent)              \
  X(TranslateAcceleratorW) SKY_USER32_WIDE(X)                                                       \
  X(DestroyIcon) X(DestroyWindow) X(DispatchMessageW) X(DrawFocusRect) X(DrawTextW) X(EnableWindow) X(EnumChildWindows) \
  X(FillRect) X(FrameRect) X(GetClientRect) X(GetDC) X(GetDlgCtrlID) X(GetDlgItem) X(GetFocus)     \
  X(GetMessageW) X(GetParent) X(GetSysColorBrush) X(GetWindowLongW) X(GetWindowRect)               \
  X(GetWindowTextLengthW) X(GetWindowTextW) X(InvalidateRect) X(IsDialogMessageW) X(IsWindow)      \
  X(IsWindowEnabled) X(KillTimer) X(LoadCursorW) X(LoadIconW) X(LoadImageW) X(MessageBoxW)         \
  X(MoveWindow) X(PostMessageW) X(PostQuitMessage) X(RegisterClassExW) X(ReleaseDC) X(SendMessageW) \
  X(SetActiveWindow) X(SetFocus) X(SetMenu) X(SetProcessDPIAware) X(SetTimer) X(SetWindowLongW) X(SetWindowTextW)     \
  X(GetSysColor) X(ShowWindow) X(SystemParametersInfoW) X(TranslateMessage) X(UnregisterClassW) X(UpdateWindow)

#define SKY_GDI32(X)                                                                                \
  X(CreateFontW) X(CreateSolidBrush) X(DeleteObject) X(GetDCBrushColor) X(GetDeviceCaps)           \
  X(GetStockObject) X(SelectObject) X(SetBkColor) X(SetBkMode) X(SetDCBrushColor) X(SetTextColor)      \
  X(CreateCompatibleBitmap) X(CreateCompatibleDC) X(DeleteDC) X(Polygon) X(SetDCPenColor)

#define SKY_COMCTL32(X) X(InitCommonControlsEx)
#define SKY_COMDLG32(X) X(CommDlgExtendedError) X(GetOpenFileNameW) X(GetSaveFileNameW)
#define SKY_SHELL32(X) X(ShellExecuteW)
#define SKY_DWMAPI(X) X(DwmSetWindowAttribute)

SKY_SYSTEM_FUNCTIONS(User32, SKY_USER32)
SKY_SYSTEM_FUNCTIONS(Gdi32, SKY_GDI32)
SKY_SYSTEM_FUNCTIONS(Comctl32, SKY_COMCTL32)
SKY_SYSTEM_FUNCTIONS(Comdlg32, SKY_COMDLG32)
SKY_SYSTEM_FUNCTIONS(Shell32, SKY_SHELL32)
SKY_SYSTEM_FUNCTIONS(Dwmapi, SKY_DWMAPI)

// comctl32's version export has no declaration in the headers, only its pointer type; null where the
// library does not export it.
struct Comctl32Version {
  DLLGETVERSIONPROC DllGetVersion = nullptr;
};

// Binds user32, gdi32, comdlg32 and comctl32 (raises std::runtime_error on failure).
void bindSystemLibraries();

// The bound lists. user32 .. comdlg32 bind on first use if start-up has not bound them yet.
const User32& user32();
const Gdi32& gdi32();
const Comctl32& comctl32();
const Comctl32Version& comctl32Version();
const Comdlg32& comdlg32();
const Shell32& shell32();
// Null pointers where dwmapi or a function of it is missing.
const Dwmapi& dwmapi();

}  // namespace sky::shell
