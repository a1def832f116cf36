#pragma once
// The dark theme of the desktop program: each edition's ten colours, whether the theme is in force,
// and which colour every control, the results table and each state of an owner-drawn button take.
// The Win32 side (shell/theme_win.cpp) turns these choices into brushes and drawing calls and
// decides nothing itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/edition.h"

namespace sky::theme {

// A colour as 0xRRGGBB.
using rgb = std::uint32_t;

// The palette's ten slots, by use.
enum class Slot : int {
  window = 0,        // window background; caption bar
  control = 1,       // edit fields, list boxes, the read-only station box, the results table
  text = 2,          // labels, edit fields, the results table, buttons; caption text
  statusText = 3,    // the workspace status line and the summary line
  accent = 4,        // the title label; text and border of accent buttons
  face = 5,          // button face
  hotFace = 6,       // button face under the pointer
  pressedFace = 7,   // button face while pressed
  border = 8,        // button border
  disabledText = 9,  // text of disabled buttons
};

struct Palette {
  std::array<rgb, 10> colours;
  rgb operator[](Slot s) const { return colours[static_cast<std::size_t>(s)]; }
};

// The edition's palette: the x1zd edition has its own, every other edition the standard one.
const Palette& palette(Edition e);

// The same colour as Windows takes it (COLORREF 0x00BBGGRR: red in the low byte).
constexpr std::uint32_t colorRef(rgb c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// What the high-contrast query reported. `unknown`: the query itself failed.
enum class HighContrast { off, on, unknown };

// The query's answer from the call's success and the record's Flags (HCF_HIGHCONTRASTON is bit 0).
HighContrast highContrastFrom(bool querySucceeded, std::uint32_t flags);

// Whether the theme is to be set up at all: never in safe start, and only when the system is known
// not to run in high contrast. It is in force once its brushes exist as well.
bool themeWanted(bool safeStart, HighContrast highContrast);

// A test build can stand in for the system's high-contrast setting (Wine always reports it off):
// "on", "off" or "fail" (the query failing); anything else, the empty text included, leaves the
// system's answer in force.
std::optional<HighContrast> highContrastStandIn(std::string_view text);

// --- Labels and edit fields (the WM_CTLCOLOR* answers) ---

// Which WM_CTLCOLOR* message asks.
enum class CtlKind { edit, listBox, staticText };

// What a control is to the theme. Only the main window's own controls, recognised by their
// handles, have a role; every control of another window (the scope dialog) is `other`.
enum class CtlRole {
  stationBox,  // Control::station; it asks with the static message when it is read-only
  titleLabel,  // Control::title
  statusLine,  // the summary line and the workspace status line
  other,
};

// The brush a control's background is painted with.
enum class BrushKind { window, control };

struct CtlColours {
  Slot text;
  Slot background;
  BrushKind brush;
};

CtlColours ctlColours(CtlKind kind, CtlRole role);

// --- The results table ---

struct TableColours {
  rgb background;      // LVM_SETBKCOLOR
  rgb text;            // LVM_SETTEXTCOLOR
  rgb textBackground;  // LVM_SETTEXTBKCOLOR
};

TableColours tableColours(const Palette& p);

// --- The caption bar (where the system lets a program colour it) ---

struct CaptionColours {
  rgb caption;
  rgb text;
};

CaptionColours captionColours(const Palette& p);

// --- Owner-drawn push buttons ---

// The button's state as the draw request gives it.
struct ButtonState {
  bool pressed = false;   // ODS_SELECTED
  bool hot = false;       // ODS_HOTLIGHT
  bool disabled = false;  // ODS_DISABLED
  bool focused = false;   // ODS_FOCUS
};

struct ButtonLook {
  rgb face;
  rgb text;
  rgb border;
  bool focusRect;  // a dotted focus rectangle inside the border
};

// Accent buttons: "Find New Initials", in the x1zd edition also "SKIM", and a button with the id of
// the scope dialog's primary button that is not the main window's title label (which has that id too).
bool accentButton(Edition e, int controlId, bool isMainTitleLabel);

ButtonLook buttonLook(const Palette& p, const ButtonState& state, bool accent);

// Windows does not report the pointer to owner-drawn push buttons, so the window tracks it itself:
// the button under the pointer is drawn hot while it is enabled and not held down (a press shows the
// pressed face under the pointer too).
ButtonState withPointer(ButtonState state, bool pointerOver);

// A rectangle in pixels.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// The rectangle the caption is centred in: the button moved in by 5 units left and right and by 2
// units at the top and bottom, scaled by the screen's DPI.
Box buttonTextBox(const Box& item, int dpi);

// The focus rectangle: the button moved in by 3 pixels on every side, whatever the DPI.
Box focusBox(const Box& item);

// Captions of 4096 characters or more are not drawn.
inline constexpr std::size_t maxButtonText = 4096;
constexpr bool drawsButtonText(std::size_t length) { return length < maxButtonText; }

}  // namespace sky::theme
