/*
 * Decides the dark theme as plain values: it picks each edition's palette, turns the high-contrast
 * query into whether the theme is wanted, and maps each control kind, the results table, the
 * caption bar and every owner-drawn button state to palette slots and rectangles. Nothing here
 * keeps state, so the Win32 side may call these functions in any order and only turns their
 * answers into brushes and drawing.
 */
#include "app/theme.h"

#include "app/ids.h"
#include "platform/windows_values.h"

namespace sky::theme {

namespace {

// Slots in order: window, control, text, status text, accent, face, hot face, pressed face, border,
// disabled text.
constexpr Palette standardPalette{{0x0B1624, 0x14283C, 0xE7F2FA, 0xB8CDE0, 0x65D8EE, 0x213C56, 0x2A4E69,
                                   0x172F46, 0x507E9D, 0x9AAFC1}};
constexpr Palette x1zdPalette{{0x101B15, 0x1D3125, 0xF1F4EA, 0xBCCDC0, 0xE8C36B, 0x284433, 0x345640,
                               0x1B3425, 0xA58B50, 0xA2B0A4}};

constexpr std::uint32_t highContrastOn = win::hcfHighContrastOn;

// Integer division truncates: 5 units at 144 DPI give 7 pixels (720 / 96 = 7.5).
int scaled(int units, int dpi) { return units * dpi / 96; }

}  // namespace

const Palette& palette(Edition e) { return e == Edition::x1zd ? x1zdPalette : standardPalette; }

HighContrast highContrastFrom(bool querySucceeded, std::uint32_t flags) {
  // A failed query gives unknown, which themeWanted treats like high contrast on and leaves the
  // theme off.
  if (!querySucceeded) return HighContrast::unknown;
  return (flags & highContrastOn) != 0 ? HighContrast::on : HighContrast::off;
}

bool themeWanted(bool safeStart, HighContrast highContrast) {
  return !safeStart && highContrast == HighContrast::off;
}

// The text is compared exactly, so "On" or " on" give nothing and the system's answer stays in
// force.
std::optional<HighContrast> highContrastStandIn(std::string_view text) {
  if (text == "on") return HighContrast::on;
  if (text == "off") return HighContrast::off;
  if (text == "fail") return HighContrast::unknown;
  return std::nullopt;
}

CtlColours ctlColours(CtlKind kind, CtlRole role) {
  // Edit and list-box requests, and the station box even when it asks as a static, get the control
  // background; only other static labels sit on the window background.
  if (kind != CtlKind::staticText || role == CtlRole::stationBox)
    return {Slot::text, Slot::control, BrushKind::control};
  switch (role) {
    case CtlRole::titleLabel:
      return {Slot::accent, Slot::window, BrushKind::window};
    case CtlRole::statusLine:
      return {Slot::statusText, Slot::window, BrushKind::window};
    default:
      return {Slot::text, Slot::window, BrushKind::window};
  }
}

TableColours tableColours(const Palette& p) { return {p[Slot::control], p[Slot::text], p[Slot::control]}; }

CaptionColours captionColours(const Palette& p) { return {p[Slot::window], p[Slot::text]}; }

bool accentButton(Edition e, int controlId, bool isMainTitleLabel) {
  if (controlId == idOf(Control::findNewInitials)) return true;
  if (controlId == idOf(Control::helpOrSkim)) return e == Edition::x1zd;
  // The scope dialog's primary button has the id of the main window's title label.
  return controlId == scopeCommand::primary && !isMainTitleLabel;
}

ButtonLook buttonLook(const Palette& p, const ButtonState& state, bool accent) {
  ButtonLook look{p[Slot::face], p[Slot::text], p[Slot::border], state.focused};
  if (state.pressed) look.face = p[Slot::pressedFace];
  if (state.hot) look.face = p[Slot::hotFace];  // hot wins over pressed
  if (state.disabled) look.text = p[Slot::disabledText];
  if (accent) look.text = look.border = p[Slot::accent];  // also when disabled
  return look;
}

ButtonState withPointer(ButtonState state, bool pointerOver) {
  if (pointerOver && !state.disabled && !state.pressed) state.hot = true;
  return state;
}

Box buttonTextBox(const Box& item, int dpi) {
  const int dx = scaled(5, dpi);
  const int dy = scaled(2, dpi);
  // Example: item {0, 0, 100, 30} at 120 DPI gives dx = 6 (600 / 96) and dy = 2 (240 / 96), so the
  // box is {6, 2, 94, 28}.
  return {item.left + dx, item.top + dy, item.right - dx, item.bottom - dy};
}

Box focusBox(const Box& item) { return {item.left + 3, item.top + 3, item.right - 3, item.bottom - 3}; }

}  // namespace sky::theme
