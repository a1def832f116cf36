/*
 * Tests the helpers of app/theme.h. They pick each edition's palette and convert colours to the
 * red-in-low-byte order Windows uses. They decide whether to theme at all, and choose colours for
 * controls, list views and captions. They also work out how drawn buttons look and where their
 * text and focus rectangle go. Each test runs a table of inputs against the wanted outputs.
 */
#include <gtest/gtest.h>

#include "app/theme.h"

namespace sky::theme {
namespace {

// Short names for the two editions used throughout the tables.
constexpr Edition standard = Edition::standard;
constexpr Edition x1zd = Edition::x1zd;

// The standard palette is read both by slot and through colours at the slot's integer value, so
// each Slot value is an index into that array.
TEST(ThemePalette, EachEditionHasItsOwnColours) {
  struct Case {
    Slot slot;
    rgb standard;
    rgb x1zd;
  } cases[] = {
      {Slot::window, 0x0B1624, 0x101B15},       {Slot::control, 0x14283C, 0x1D3125},
      {Slot::text, 0xE7F2FA, 0xF1F4EA},         {Slot::statusText, 0xB8CDE0, 0xBCCDC0},
      {Slot::accent, 0x65D8EE, 0xE8C36B},       {Slot::face, 0x213C56, 0x284433},
      {Slot::hotFace, 0x2A4E69, 0x345640},      {Slot::pressedFace, 0x172F46, 0x1B3425},
      {Slot::border, 0x507E9D, 0xA58B50},       {Slot::disabledText, 0x9AAFC1, 0xA2B0A4},
  };
  for (const Case& c : cases) {
    const int slot = static_cast<int>(c.slot);
    EXPECT_EQ(palette(standard)[c.slot], c.standard) << "slot " << slot;
    EXPECT_EQ(palette(x1zd)[c.slot], c.x1zd) << "slot " << slot;
    EXPECT_EQ(palette(standard).colours[slot], c.standard) << "slot " << slot;
  }
}

// colorRef swaps the red and blue bytes and leaves green: 0x0B1624 becomes 0x24160B, while
// 0x00FF00 and 0 stay as they are.
TEST(ThemePalette, ColoursReachWindowsWithRedInTheLowByte) {
  struct Case {
    rgb in;
    std::uint32_t out;
  } cases[] = {
      {0x0B1624, 0x24160B}, {0x65D8EE, 0xEED865}, {0xE8C36B, 0x6BC3E8},
      {0xFF0000, 0x0000FF}, {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0x000000, 0x000000},
  };
  for (const Case& c : cases) EXPECT_EQ(colorRef(c.in), c.out) << std::hex << c.in;
}

// Only one of the six cases wants the theme: no safe start and high contrast known to be off; an
// unknown high-contrast state counts as no.
TEST(ThemeDecision, OnlyWithoutSafeStartAndWithHighContrastKnownOff) {
  struct Case {
    bool safeStart;
    HighContrast highContrast;
    bool wanted;
  } cases[] = {
      {false, HighContrast::off, true},      {false, HighContrast::on, false},
      {false, HighContrast::unknown, false}, {true, HighContrast::off, false},
      {true, HighContrast::on, false},       {true, HighContrast::unknown, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(themeWanted(c.safeStart, c.highContrast), c.wanted)
        << c.safeStart << " " << static_cast<int>(c.highContrast);
}

// A failed query gives unknown whatever the flags; a successful one looks only at bit zero, so
// 0x7E is off and 0xFFFFFFFF on.
TEST(ThemeDecision, HighContrastIsBitZeroOfASuccessfulQuery) {
  struct Case {
    bool succeeded;
    std::uint32_t flags;
    HighContrast want;
  } cases[] = {
      {true, 0x0, HighContrast::off},
      {true, 0x1, HighContrast::on},
      {true, 0x7E, HighContrast::off},  // other HCF_ bits (available, hot key ...) without "on"
      {true, 0xFFFFFFFF, HighContrast::on},
      {false, 0x0, HighContrast::unknown},
      {false, 0x1, HighContrast::unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(highContrastFrom(c.succeeded, c.flags), c.want) << c.succeeded << " " << std::hex << c.flags;
}

// Only the exact lower-case words on, off and fail are understood, with fail giving unknown; upper
// case, a trailing space, "1" or an empty text give nullopt.
TEST(ThemeDecision, TestBuildStandInForHighContrast) {
  struct Case {
    const char* text;
    std::optional<HighContrast> want;
  } cases[] = {
      {"on", HighContrast::on},  {"off", HighContrast::off}, {"fail", HighContrast::unknown},
      {"", std::nullopt},        {"ON", std::nullopt},       {"1", std::nullopt},
      {"on ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(highContrastStandIn(c.text), c.want) << '"' << c.text << '"';
}

// Edit fields and list boxes take the control colours whatever their role; for statics the role
// decides, with the station box on the control colours and the title label in the accent colour.
TEST(ThemeControls, ColoursByMessageAndControl) {
  struct Case {
    CtlKind kind;
    CtlRole role;
    Slot text;
    Slot background;
    BrushKind brush;
  } cases[] = {
      // Edit fields and list boxes: whatever the control, text on the control colour.
      {CtlKind::edit, CtlRole::other, Slot::text, Slot::control, BrushKind::control},
      {CtlKind::edit, CtlRole::stationBox, Slot::text, Slot::control, BrushKind::control},
      {CtlKind::edit, CtlRole::titleLabel, Slot::text, Slot::control, BrushKind::control},
      {CtlKind::listBox, CtlRole::other, Slot::text, Slot::control, BrushKind::control},
      {CtlKind::listBox, CtlRole::statusLine, Slot::text, Slot::control, BrushKind::control},
      // The read-only station box asks as a static and still looks like the editable fields.
      {CtlKind::staticText, CtlRole::stationBox, Slot::text, Slot::control, BrushKind::control},
      {CtlKind::staticText, CtlRole::titleLabel, Slot::accent, Slot::window, BrushKind::window},
      {CtlKind::staticText, CtlRole::statusLine, Slot::statusText, Slot::window, BrushKind::window},
      {CtlKind::staticText, CtlRole::other, Slot::text, Slot::window, BrushKind::window},
  };
  for (const Case& c : cases) {
    const CtlColours got = ctlColours(c.kind, c.role);
    const std::string where =
        std::to_string(static_cast<int>(c.kind)) + "/" + std::to_string(static_cast<int>(c.role));
    EXPECT_EQ(got.text, c.text) << where;
    EXPECT_EQ(got.background, c.background) << where;
    EXPECT_EQ(got.brush, c.brush) << where;
  }
}

// Table background and text background are both the control colour, and the caption uses the
// window colour. For the standard edition these are 0x14283C and 0x0B1624, the same values as
// Slot::control and Slot::window in the palette test.
TEST(ThemeTable, ListViewAndCaptionColours) {
  struct Case {
    Edition e;
    TableColours table;
    CaptionColours caption;
  } cases[] = {
      {standard, {0x14283C, 0xE7F2FA, 0x14283C}, {0x0B1624, 0xE7F2FA}},
      {x1zd, {0x1D3125, 0xF1F4EA, 0x1D3125}, {0x101B15, 0xF1F4EA}},
  };
  for (const Case& c : cases) {
    const TableColours t = tableColours(palette(c.e));
    EXPECT_EQ(t.background, c.table.background);
    EXPECT_EQ(t.text, c.table.text);
    EXPECT_EQ(t.textBackground, c.table.textBackground);
    const CaptionColours cap = captionColours(palette(c.e));
    EXPECT_EQ(cap.caption, c.caption.caption);
    EXPECT_EQ(cap.text, c.caption.text);
  }
}

// Accent depends on edition, control id and the title-label flag: id 13 is accent in both
// editions, id 14 only for x1zd, and id 1 only when it is not the title label.
TEST(ThemeButtons, AccentButtonsPerEdition) {
  struct Case {
    Edition e;
    int id;
    bool titleLabel;
    bool accent;
  } cases[] = {
      {standard, 13, false, true},  // "Find New Initials"
      {x1zd, 13, false, true},
      {standard, 14, false, false},  // "Help"
      {x1zd, 14, false, true},       // "SKIM"
      {standard, 1, false, true},    // the scope dialog's "Apply scope"
      {x1zd, 1, false, true},
      {standard, 1, true, false},  // the main window's title label
      {x1zd, 1, true, false},
      {standard, 2, false, false},  // the scope dialog's "Cancel"
      {standard, 15, false, false},
      {x1zd, 15, false, false},
      {x1zd, 24, false, false},
      {standard, 0, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(accentButton(c.e, c.id, c.titleLabel), c.accent)
        << editionId(c.e) << " id " << c.id << " title " << c.titleLabel;
}

// The face is face, pressedFace or hotFace, with hot winning over pressed. Disabled dims only the
// text, and not on an accent button. Accent paints text and border in the accent colour. Focus
// only turns on the focus rectangle.
TEST(ThemeButtons, LookPerState) {
  struct Case {
    const char* name;
    Edition e;
    ButtonState state;
    bool accent;
    ButtonLook want;
  } cases[] = {
      {"normal", standard, {}, false, {0x213C56, 0xE7F2FA, 0x507E9D, false}},
      {"pressed", standard, {.pressed = true}, false, {0x172F46, 0xE7F2FA, 0x507E9D, false}},
      {"hot", standard, {.hot = true}, false, {0x2A4E69, 0xE7F2FA, 0x507E9D, false}},
      {"hot wins over pressed", standard, {.pressed = true, .hot = true}, false,
       {0x2A4E69, 0xE7F2FA, 0x507E9D, false}},
      {"disabled: dim text on the normal face", standard, {.disabled = true}, false,
       {0x213C56, 0x9AAFC1, 0x507E9D, false}},
      {"focused", standard, {.focused = true}, false, {0x213C56, 0xE7F2FA, 0x507E9D, true}},
      {"accent", standard, {}, true, {0x213C56, 0x65D8EE, 0x65D8EE, false}},
      {"accent pressed and focused", standard, {.pressed = true, .focused = true}, true,
       {0x172F46, 0x65D8EE, 0x65D8EE, true}},
      {"accent stays accent when disabled", standard, {.disabled = true}, true,
       {0x213C56, 0x65D8EE, 0x65D8EE, false}},
      {"x1zd normal", x1zd, {}, false, {0x284433, 0xF1F4EA, 0xA58B50, false}},
      {"x1zd pressed", x1zd, {.pressed = true}, false, {0x1B3425, 0xF1F4EA, 0xA58B50, false}},
      {"x1zd hot", x1zd, {.hot = true}, false, {0x345640, 0xF1F4EA, 0xA58B50, false}},
      {"x1zd disabled", x1zd, {.disabled = true}, false, {0x284433, 0xA2B0A4, 0xA58B50, false}},
      {"x1zd accent", x1zd, {}, true, {0x284433, 0xE8C36B, 0xE8C36B, false}},
      {"x1zd accent disabled and hot", x1zd, {.hot = true, .disabled = true}, true,
       {0x345640, 0xE8C36B, 0xE8C36B, false}},
  };
  for (const Case& c : cases) {
    const ButtonLook got = buttonLook(palette(c.e), c.state, c.accent);
    EXPECT_EQ(got.face, c.want.face) << c.name;
    EXPECT_EQ(got.text, c.want.text) << c.name;
    EXPECT_EQ(got.border, c.want.border) << c.name;
    EXPECT_EQ(got.focusRect, c.want.focusRect) << c.name;
  }
}

// The pointer tracked by the window makes an enabled, released button hot; ODS_HOTLIGHT keeps its
// own meaning.
TEST(ThemeButtons, ThePointerMakesOnlyAnEnabledReleasedButtonHot) {
  struct Case {
    const char* name;
    ButtonState state;
    bool pointerOver;
    rgb face;
  } cases[] = {
      {"pointer over", {}, true, 0x2A4E69},
      {"pointer elsewhere", {}, false, 0x213C56},
      {"held down under the pointer shows the press", {.pressed = true}, true, 0x172F46},
      {"disabled under the pointer", {.disabled = true}, true, 0x213C56},
      {"focused under the pointer", {.focused = true}, true, 0x2A4E69},
      {"reported hot without the pointer", {.hot = true}, false, 0x2A4E69},
  };
  // withPointer makes a button hot only when it is neither pressed nor disabled. A hot flag that
  // was already set stays set, and focus is kept, as the last check shows.
  for (const Case& c : cases) {
    EXPECT_EQ(buttonLook(palette(standard), withPointer(c.state, c.pointerOver), false).face, c.face) << c.name;
  }
  EXPECT_TRUE(withPointer({.focused = true}, true).focused);
}

// The text box is inset 5 pixels across and 2 down at 96 DPI, scaled by dpi/96 and rounded down.
// At 144 DPI 7.5 becomes 7 and 3 stays 3. At 120 DPI 6.25 and 2.5 become 6 and 2. The focus box is
// always inset by 3.
TEST(ThemeButtons, TextAndFocusRectangles) {
  struct Case {
    Box item;
    int dpi;
    Box text;
    Box focus;
  } cases[] = {
      {{0, 0, 167, 32}, 96, {5, 2, 162, 30}, {3, 3, 164, 29}},
      {{24, 300, 274, 348}, 144, {31, 303, 267, 345}, {27, 303, 271, 345}},  // 7 and 3 pixels at 144 DPI
      {{0, 0, 100, 40}, 120, {6, 2, 94, 38}, {3, 3, 97, 37}},                 // 6.25 and 2.5 round down
      {{0, 0, 200, 80}, 480, {25, 10, 175, 70}, {3, 3, 197, 77}},             // the focus inset is not scaled
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buttonTextBox(c.item, c.dpi), c.text) << c.dpi;
    EXPECT_EQ(focusBox(c.item), c.focus) << c.dpi;
  }
}

// Captions of up to 4095 characters are drawn; from 4096 on none is.
TEST(ThemeButtons, CaptionsFromFourThousandNinetySixCharactersAreNotDrawn) {
  EXPECT_TRUE(drawsButtonText(0));
  EXPECT_TRUE(drawsButtonText(4095));
  EXPECT_FALSE(drawsButtonText(4096));
  EXPECT_FALSE(drawsButtonText(32768));
}

}  // namespace
}  // namespace sky::theme
