#pragma once
// The desktop program's owners of GDI and user32 handles, released through the bound libraries
// (syscalls.h): objects, device contexts, icons, and the guards that put back what a drawing
// step changed in a device context.
#include <windows.h>

#include "platform/handle_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

using GdiObject = platform::Owned<platform::GdiObjectTraits<gdi32>>;
using MemoryDc = platform::Owned<platform::MemoryDcTraits<gdi32>>;
using WindowDc = platform::Owned<platform::WindowDcTraits<user32>>;
using Icon = platform::Owned<platform::IconTraits<user32>>;

// How a device context gets back what a drawing step replaced.
inline void putSelection(HDC dc, HGDIOBJ previous) { gdi32().SelectObject(dc, previous); }
inline void putTextColour(HDC dc, COLORREF previous) { gdi32().SetTextColor(dc, previous); }
inline void putBackgroundMode(HDC dc, int previous) { gdi32().SetBkMode(dc, previous); }
inline void putDcBrushColour(HDC dc, COLORREF previous) { gdi32().SetDCBrushColor(dc, previous); }
using Selected = platform::Owned<platform::DcRestoreTraits<HGDIOBJ, putSelection>>;
using TextColourKept = platform::Owned<platform::DcRestoreTraits<COLORREF, putTextColour>>;
using BackgroundModeKept = platform::Owned<platform::DcRestoreTraits<int, putBackgroundMode>>;
using DcBrushColourKept = platform::Owned<platform::DcRestoreTraits<COLORREF, putDcBrushColour>>;

// The device context of `window` (null: the screen); empty when Windows refuses.
inline WindowDc windowDc(HWND window) {
  HDC dc = user32().GetDC(window);
  return dc ? WindowDc({window, dc}) : WindowDc();
}
// Selects `object` into `dc` until the guard ends; an empty guard when the selection failed.
inline Selected select(HDC dc, HGDIOBJ object) {
  HGDIOBJ previous = gdi32().SelectObject(dc, object);
  return previous ? Selected({dc, previous}) : Selected();
}
// Sets the text colour or the background mode of `dc` until the guard ends.
inline TextColourKept textColour(HDC dc, COLORREF colour) {
  return TextColourKept({dc, gdi32().SetTextColor(dc, colour)});
}
inline BackgroundModeKept backgroundMode(HDC dc, int mode) {
  return BackgroundModeKept({dc, gdi32().SetBkMode(dc, mode)});
}
// Sets the colour of the stock DC_BRUSH in `dc` until the guard ends; an empty guard when it failed.
inline DcBrushColourKept dcBrushColour(HDC dc, COLORREF colour) {
  const COLORREF previous = gdi32().SetDCBrushColor(dc, colour);
  return previous != CLR_INVALID ? DcBrushColourKept({dc, previous}) : DcBrushColourKept();
}

}  // namespace sky::shell
