// The program's own colours on Windows: the brushes, the answers to WM_CTLCOLOR*, the results
// list's colours, the caption colours and the owner-drawn push buttons. Every choice of colour is
// made in app/theme; this file only hands it to Windows.
#include "shell/theme_win.h"

#include <map>
#include <string>
#include <utility>

#include "app/main_window.h"
#include "app/theme.h"
#include "shell/call_win.h"
#include "shell/shell_window_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

namespace {

// The caption attributes of DwmSetWindowAttribute (newer than the headers' default target).
constexpr DWORD captionColourAttribute = 35;  // DWMWA_CAPTION_COLOR
constexpr DWORD captionTextAttribute = 36;    // DWMWA_TEXT_COLOR

// DT_VCENTER takes effect only together with DT_SINGLELINE. DT_NOPREFIX draws an ampersand as
// itself rather than as a mnemonic underline. DT_END_ELLIPSIS shortens a caption too wide for its
// box with an ellipsis.
constexpr UINT buttonTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

COLORREF colour(const ThemeState& t, theme::Slot slot) { return theme::colorRef(t.palette[slot]); }

// What the system (or, in a test build, its stand-in) says about high contrast.
theme::HighContrast highContrast([[maybe_unused]] const ShellWindow& shell) {
#if SKYRILL_TEST_HOOKS
  // A test build may set the answer directly, and the system is then not asked at all.
  if (shell.startup.hooks.highContrast) return *shell.startup.hooks.highContrast;
#endif
  HIGHCONTRASTW record{};
  // SPI_GETHIGHCONTRAST needs cbSize filled in before the call. A failed query is passed on as ok
  // == false, so theme::highContrastFrom decides what a failure means.
  record.cbSize = sizeof record;
  BOOL ok = user32().SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof record, &record, 0);
  return theme::highContrastFrom(ok != FALSE, record.dwFlags);
}

theme::CtlRole roleOf(const ShellWindow& shell, HWND window) {
  // The window is compared by handle against the shell's known controls. The summary and the
  // status line share one role, and any other window, a null one included, is `other`.
  if (window == shell.control(idOf(Control::station))) return theme::CtlRole::stationBox;
  if (window == shell.control(idOf(Control::title))) return theme::CtlRole::titleLabel;
  if (window == shell.control(idOf(Control::summary)) ||
      window == shell.control(idOf(Control::statusLine)))
    return theme::CtlRole::statusLine;
  return theme::CtlRole::other;
}

void setHot(ThemeState& h, HWND button) {
  // Returning early when nothing changes avoids repainting on every WM_MOUSEMOVE over the same
  // button.
  if (h.hot == button) return;
  HWND before = std::exchange(h.hot, button);
  // Both buttons are invalidated: the old one is redrawn plain and the new one hot. FALSE skips
  // erasing, since drawThemeButton fills the whole item rectangle itself.
  if (before) user32().InvalidateRect(before, nullptr, FALSE);
  if (button) user32().InvalidateRect(button, nullptr, FALSE);
}

// In front of the button's own procedure: the pointer's arrival and, through TrackMouseEvent, its
// leaving. Everything goes on to the button unchanged. The theme's state is kept in the button's
// user data.
LRESULT CALLBACK hoverProc(HWND button, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = static_cast<ThemeState*>(windowData(button));
  // Without the theme state there is no saved procedure to pass the message on to, so the default
  // procedure answers.
  if (!state) return user32().DefWindowProcW(button, message, wp, lp);
  ThemeState& h = *state;
  auto it = h.procedures.find(button);
  // The saved procedure is read before the switch, because WM_NCDESTROY erases its entry. The
  // final message still reaches the button's own procedure through `next`.
  WNDPROC next = it == h.procedures.end() ? nullptr : it->second;
  switch (message) {
    case WM_MOUSEMOVE:
      // Leave tracking is asked for only on entering the button. Windows ends the tracking once it
      // posts WM_MOUSELEAVE, so each visit asks once.
      if (h.hot != button) {
        // The fields are cbSize, the TME_LEAVE flag, the tracked window and a hover time of 0,
        // which is unused without TME_HOVER.
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, button, 0};
        user32().TrackMouseEvent(&leave);
        setHot(h, button);
      }
      break;
    case WM_MOUSELEAVE:
      if (h.hot == button) setHot(h, nullptr);
      break;
    case WM_NCDESTROY:
      // The dying button is not invalidated. Its map entry is dropped so that a later window
      // reusing the handle is not sent to a stale procedure.
      if (h.hot == button) h.hot = nullptr;
      if (it != h.procedures.end()) h.procedures.erase(it);
      break;
    default:
      break;
  }
  // Every message goes on unchanged, including the ones handled above.
  return next ? user32().CallWindowProcW(next, button, message, wp, lp)
              : user32().DefWindowProcW(button, message, wp, lp);
}

theme::Box boxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT rectOf(const theme::Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// The button's caption, centred in the text rectangle with the UI font.
void drawCaption(const ShellWindow& shell, HDC dc, HWND button, const RECT& item, COLORREF text) {
  const User32& u = user32();
  int length = u.GetWindowTextLengthW(button);
  // theme::drawsButtonText decides from the length alone whether a caption is drawn. A negative
  // length from the call counts as nothing to draw.
  if (length < 0 || !theme::drawsButtonText(static_cast<std::size_t>(length))) return;
  // The buffer has one more place for the terminating null that GetWindowTextW writes. `got`
  // excludes that null and is the count given to DrawTextW.
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  int got = u.GetWindowTextW(button, caption.data(), length + 1);
  if (got < 0) got = 0;
  RECT box = rectOf(theme::buttonTextBox(boxOf(item), shell.dpi));
  // These objects live to the end of the function, so the text colour, transparent mode and UI
  // font stay set for DrawTextW. TRANSPARENT leaves the face fill visible behind the letters.
  const TextColourKept keptText = textColour(dc, text);
  const BackgroundModeKept keptMode = backgroundMode(dc, TRANSPARENT);
  const Selected font = select(dc, shell.uiFont.get());
  u.DrawTextW(dc, caption.data(), got, &box, buttonTextFormat);
}

}  // namespace

void trackHover(ShellWindow& shell, HWND button) {
  ThemeState& t = shell.look;
  if (!t.active || !button) return;
  // The state is stored before the procedure is replaced, so hoverProc finds it from the first
  // message on. When no previous procedure comes back, no entry is made and hoverProc falls back
  // to DefWindowProcW.
  keepWindowData(button, &t);
  if (WNDPROC own = replaceWindowProc(button, hoverProc)) t.procedures[button] = own;
}

void initTheme(ShellWindow& shell) {
  ThemeState& t = shell.look;
  // The palette is set even when the theme stays off.
  t.palette = theme::palette(shell.edition);
  if (!theme::themeWanted(false, highContrast(shell))) return;
  const Gdi32& g = gdi32();
  t.windowBrush.reset(g.CreateSolidBrush(colour(t, theme::Slot::window)));
  t.controlBrush.reset(g.CreateSolidBrush(colour(t, theme::Slot::control)));
  // The theme is active only when both brushes exist. If only one was created, it stays held until
  // freeTheme or the next reset.
  t.active = t.windowBrush && t.controlBrush;
}

void freeTheme(ShellWindow& shell) {
  ThemeState& t = shell.look;
  // The flag is cleared before the brushes are released, so no answer given after this point hands
  // out a deleted brush.
  t.active = false;
  t.windowBrush.reset();
  t.controlBrush.reset();
}

bool themeActive(const ShellWindow& shell) { return shell.look.active; }

HBRUSH windowBrush(const ShellWindow& shell) {
  return shell.look.active ? static_cast<HBRUSH>(shell.look.windowBrush.get()) : nullptr;
}

void titleChrome(const ShellWindow& shell, HWND window) {
  if (!shell.look.active || !window) return;
  const Dwmapi& d = dwmapi();
  // dwmapi is optional, and its function pointer is null where the library or the export is
  // missing.
  if (!d.DwmSetWindowAttribute) return;
  const theme::CaptionColours c = theme::captionColours(shell.look.palette);
  // Results ignored: older systems keep their own caption.
  COLORREF caption = theme::colorRef(c.caption);
  COLORREF text = theme::colorRef(c.text);
  d.DwmSetWindowAttribute(window, captionColourAttribute, &caption, sizeof caption);
  d.DwmSetWindowAttribute(window, captionTextAttribute, &text, sizeof text);
}

void applyTableTheme(const ShellWindow& shell, HWND list) {
  if (!shell.look.active || !list) return;
  const theme::TableColours c = theme::tableColours(shell.look.palette);
  // Each theme colour is converted to a COLORREF for the list.
  listColours(list, theme::colorRef(c.background), theme::colorRef(c.text), theme::colorRef(c.textBackground));
}

namespace {

// Answers WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC; null: default colours.
HBRUSH themeCtl(ShellWindow& shell, UINT message, HDC dc, HWND window) {
  ThemeState& t = shell.look;
  // A null return makes themeAnswer give no answer, which leaves the message to default
  // processing.
  if (!t.active || !dc || !window) return nullptr;
  theme::CtlKind kind;
  switch (message) {
    case WM_CTLCOLOREDIT: kind = theme::CtlKind::edit; break;
    case WM_CTLCOLORLISTBOX: kind = theme::CtlKind::listBox; break;
    case WM_CTLCOLORSTATIC: kind = theme::CtlKind::staticText; break;
    default: return nullptr;
  }
  const theme::CtlColours c = theme::ctlColours(kind, roleOf(shell, window));
  const Gdi32& g = gdi32();
  g.SetTextColor(dc, colour(t, c.text));
  g.SetBkColor(dc, colour(t, c.background));
  // With OPAQUE, the area behind the text is painted in the background colour set just above.
  g.SetBkMode(dc, OPAQUE);
  // The brush stays owned by the theme state, and the control only paints with it. Its kind comes
  // from the colour table for this kind of control and role.
  GdiObject& brush = c.brush == theme::BrushKind::control ? t.controlBrush : t.windowBrush;
  return static_cast<HBRUSH>(brush.get());
}

// Paints an owner-drawn button; 0 when not handled.
LRESULT drawThemeButton(const ShellWindow& shell, const DRAWITEMSTRUCT* item) {
  const ThemeState& t = shell.look;
  // Returning 0 for anything other than a button leaves other owner-drawn items to their default
  // handling.
  if (!t.active || !item || item->CtlType != ODT_BUTTON) return 0;
  const User32& u = user32();
  const Gdi32& g = gdi32();
  const UINT s = item->itemState;
  const theme::ButtonState reported{(s & ODS_SELECTED) != 0, (s & ODS_HOTLIGHT) != 0, (s & ODS_DISABLED) != 0,
                                     (s & ODS_FOCUS) != 0};
  // The pointer state tracked by hoverProc is merged into the state that Windows reported.
  const theme::ButtonState buttonState = theme::withPointer(reported, item->hwndItem == t.hot);
  const bool accent = theme::accentButton(shell.edition, static_cast<int>(item->CtlID),
                                          item->hwndItem == shell.control(idOf(Control::title)));
  const theme::ButtonLook look = theme::buttonLook(t.palette, buttonState, accent);
  HDC dc = item->hDC;
  const RECT& rc = item->rcItem;

  // With the stock DC brush, only its colour changes per DC. Fill and frame therefore use one
  // brush in two colours without creating any GDI object.
  HBRUSH dcBrush = static_cast<HBRUSH>(g.GetStockObject(DC_BRUSH));
  {
    const DcBrushColourKept brushColour = dcBrushColour(dc, theme::colorRef(look.face));
    // The face colour is set on entry to the block, then switched to the border colour for the
    // frame.
    u.FillRect(dc, &rc, dcBrush);
    g.SetDCBrushColor(dc, theme::colorRef(look.border));
    u.FrameRect(dc, &rc, dcBrush);
  }  // the brush colour from before, for the caption

  drawCaption(shell, dc, item->hwndItem, rc, theme::colorRef(look.text));

  if (look.focusRect) {
    // The focus rectangle is placed by theme::focusBox relative to the item rectangle.
    RECT focus = rectOf(theme::focusBox(theme::Box{rc.left, rc.top, rc.right, rc.bottom}));
    u.DrawFocusRect(dc, &focus);
  }
  // A nonzero return tells Windows that WM_DRAWITEM was handled.
  return 1;
}

}  // namespace

std::optional<LRESULT> themeAnswer(ShellWindow& shell, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  switch (message) {
    case WM_DRAWITEM:
      answer = drawThemeButton(shell, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      answer = reinterpret_cast<LRESULT>(
          themeCtl(shell, message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
      break;
    default:
      break;
  }
  // 0 means "not handled" for both kinds of message: either drawThemeButton declined, or themeCtl
  // returned a null brush. The caller then goes on with its own handling.
  if (answer == 0) return std::nullopt;
  return answer;
}

}  // namespace sky::shell
