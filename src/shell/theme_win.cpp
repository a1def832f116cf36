// The program's own colours on Windows: the brushes, the answers to WM_CTLCOLOR*, the results
// list's colours, the caption colours and the owner-drawn push buttons. Every choice of colour is
// made in app/theme; this file only hands it to Windows.
#include "shell/theme.h"

#include <string>

#include "app/main_window.h"
#include "app/theme.h"
#include "shell/call.h"
#include "shell/startup.h"
#include "shell/syscalls.h"

namespace sky::shell {

namespace {

// The caption attributes of DwmSetWindowAttribute (newer than the headers' default target).
constexpr DWORD captionColourAttribute = 35;  // DWMWA_CAPTION_COLOR
constexpr DWORD captionTextAttribute = 36;    // DWMWA_TEXT_COLOR

constexpr UINT buttonTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// The theme's state: one instance, UI thread only.
struct Theme {
  theme::Palette palette = theme::palette(Edition::standard);
  bool active = false;
  GdiObject windowBrush;
  GdiObject controlBrush;
};

Theme& state() {
  static Theme t;
  return t;
}

COLORREF colour(theme::Slot slot) { return theme::colorRef(state().palette[slot]); }

// What the system (or, in a test build, its stand-in) says about high contrast.
theme::HighContrast highContrast() {
#if SKYRILL_TEST_HOOKS
  if (testHooks().highContrast) return *testHooks().highContrast;
#endif
  HIGHCONTRASTW record{};
  record.cbSize = sizeof record;
  BOOL ok = user32().SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof record, &record, 0);
  return theme::highContrastFrom(ok != FALSE, record.dwFlags);
}

theme::CtlRole roleOf(HWND window) {
  if (window == control(static_cast<int>(Control::station))) return theme::CtlRole::stationBox;
  if (window == control(control::title)) return theme::CtlRole::titleLabel;
  if (window == control(static_cast<int>(Control::summary)) || window == control(static_cast<int>(Control::statusLine)))
    return theme::CtlRole::statusLine;
  return theme::CtlRole::other;
}

theme::Box boxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT rectOf(const theme::Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// The button's caption, centred in the text rectangle with the UI font.
void drawCaption(HDC dc, HWND button, const RECT& item, COLORREF text) {
  const User32& u = user32();
  const Gdi32& g = gdi32();
  int length = u.GetWindowTextLengthW(button);
  if (length < 0 || !theme::drawsButtonText(static_cast<std::size_t>(length))) return;
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  int got = u.GetWindowTextW(button, caption.data(), length + 1);
  if (got < 0) got = 0;
  RECT box = rectOf(theme::buttonTextBox(boxOf(item), shell().dpi));
  COLORREF oldText = g.SetTextColor(dc, text);
  int oldMode = g.SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = g.SelectObject(dc, shell().uiFont.get());
  u.DrawTextW(dc, caption.data(), got, &box, buttonTextFormat);
  if (oldFont) g.SelectObject(dc, oldFont);
  g.SetBkMode(dc, oldMode);
  g.SetTextColor(dc, oldText);
}

}  // namespace

void initTheme() {
  Theme& t = state();
  t.palette = theme::palette(shell().edition);
  if (!theme::themeWanted(false, highContrast())) return;
  const Gdi32& g = gdi32();
  t.windowBrush.reset(g.CreateSolidBrush(colour(theme::Slot::window)));
  t.controlBrush.reset(g.CreateSolidBrush(colour(theme::Slot::control)));
  t.active = t.windowBrush && t.controlBrush;
}

void freeTheme() {
  Theme& t = state();
  t.active = false;
  t.windowBrush.reset();
  t.controlBrush.reset();
}

bool themeActive() { return state().active; }

HBRUSH windowBrush() { return state().active ? static_cast<HBRUSH>(state().windowBrush.get()) : nullptr; }

void titleChrome(HWND window) {
  if (!state().active || !window) return;
  const Dwmapi& d = dwmapi();
  if (!d.DwmSetWindowAttribute) return;
  const theme::CaptionColours c = theme::captionColours(state().palette);
  // Results ignored: older systems keep their own caption.
  COLORREF caption = theme::colorRef(c.caption);
  COLORREF text = theme::colorRef(c.text);
  d.DwmSetWindowAttribute(window, captionColourAttribute, &caption, sizeof caption);
  d.DwmSetWindowAttribute(window, captionTextAttribute, &text, sizeof text);
}

void applyTableTheme(HWND list) {
  if (!state().active || !list) return;
  const theme::TableColours c = theme::tableColours(state().palette);
  send(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(theme::colorRef(c.background)));
  send(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(theme::colorRef(c.text)));
  send(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(theme::colorRef(c.textBackground)));
}

HBRUSH themeCtl(UINT message, HDC dc, HWND window) {
  Theme& t = state();
  if (!t.active || !dc || !window) return nullptr;
  theme::CtlKind kind;
  switch (message) {
    case WM_CTLCOLOREDIT: kind = theme::CtlKind::edit; break;
    case WM_CTLCOLORLISTBOX: kind = theme::CtlKind::listBox; break;
    case WM_CTLCOLORSTATIC: kind = theme::CtlKind::staticText; break;
    default: return nullptr;
  }
  const theme::CtlColours c = theme::ctlColours(kind, roleOf(window));
  const Gdi32& g = gdi32();
  g.SetTextColor(dc, colour(c.text));
  g.SetBkColor(dc, colour(c.background));
  g.SetBkMode(dc, OPAQUE);
  GdiObject& brush = c.brush == theme::BrushKind::control ? t.controlBrush : t.windowBrush;
  return static_cast<HBRUSH>(brush.get());
}

LRESULT drawThemeButton(const DRAWITEMSTRUCT* item) {
  Theme& t = state();
  if (!t.active || !item || item->CtlType != ODT_BUTTON) return 0;
  const User32& u = user32();
  const Gdi32& g = gdi32();
  const UINT s = item->itemState;
  const theme::ButtonState buttonState{(s & ODS_SELECTED) != 0, (s & ODS_HOTLIGHT) != 0, (s & ODS_DISABLED) != 0,
                                       (s & ODS_FOCUS) != 0};
  const bool accent = theme::accentButton(shell().edition, static_cast<int>(item->CtlID),
                                          item->hwndItem == control(control::title));
  const theme::ButtonLook look = theme::buttonLook(t.palette, buttonState, accent);
  HDC dc = item->hDC;
  const RECT& rc = item->rcItem;

  HBRUSH dcBrush = static_cast<HBRUSH>(g.GetStockObject(DC_BRUSH));
  COLORREF oldBrushColour = g.SetDCBrushColor(dc, theme::colorRef(look.face));
  u.FillRect(dc, &rc, dcBrush);
  g.SetDCBrushColor(dc, theme::colorRef(look.border));
  u.FrameRect(dc, &rc, dcBrush);
  if (oldBrushColour != CLR_INVALID) g.SetDCBrushColor(dc, oldBrushColour);

  drawCaption(dc, item->hwndItem, rc, theme::colorRef(look.text));

  if (look.focusRect) {
    RECT focus = rectOf(theme::focusBox(theme::Box{rc.left, rc.top, rc.right, rc.bottom}));
    u.DrawFocusRect(dc, &focus);
  }
  return 1;
}

}  // namespace sky::shell
