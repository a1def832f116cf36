// The theme as it reaches the screen: colours read back from the screen's pixels for both editions,
// in theme mode, in safe start and with high contrast reported on or its query failing (a test
// build's stand-in: Wine always reports high contrast off).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "skyrill.h"

namespace e2e {
namespace {

constexpr LONG kOwnerDraw = 0xB;  // BS_OWNERDRAW, the button type in the low four style bits
const Control kButtons[] = {Control::refresh, Control::details, Control::reviewPropagation, Control::openSnapshot, Control::importAdif, Control::importCabrillo, Control::saveSnapshot,
                        Control::stationLog,  Control::findNewInitials, Control::helpOrSkim, Control::exportView, Control::importBandList, Control::scopeButton};

// A palette colour (0xRRGGBB) as the screen reports it (COLORREF, red in the low byte).
COLORREF rgb(DWORD c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

std::string hex(COLORREF c) {
  std::ostringstream s;
  s << "0x" << std::hex << ((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  return s.str();
}

// The screen's pixels of a rectangle, copied in one go (a pixel read at a time costs a round trip to
// the X server under Wine).
class Capture {
 public:
  explicit Capture(const Rect& r) : width_(r.width()), height_(r.height()) {
    if (width_ <= 0 || height_ <= 0) return;
    bits_.resize(static_cast<size_t>(width_) * height_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* data = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    if (memory && bitmap && data) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      if (BitBlt(memory, 0, 0, width_, height_, screen, r.left, r.top, SRCCOPY)) {
        GdiFlush();
        std::memcpy(bits_.data(), data, bits_.size() * sizeof(DWORD));
        ok_ = true;
      }
      SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  // The colour at (x, y) inside the rectangle, as COLORREF; CLR_INVALID when the copy failed.
  COLORREF at(int x, int y) const {
    if (!ok_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    DWORD v = bits_[static_cast<size_t>(y) * width_ + x];  // 0x00RRGGBB
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  bool contains(COLORREF c) const {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (at(x, y) == c) return true;
    return false;
  }

 private:
  int width_, height_;
  bool ok_ = false;
  std::vector<DWORD> bits_;
};

COLORREF pixel(POINT p) { return Capture({p.x, p.y, p.x + 1, p.y + 1}).at(0, 0); }

// Does any pixel of the rectangle (screen coordinates) have colour `c`?
bool anyPixel(const Rect& r, COLORREF c) { return Capture(r).contains(c); }

// Painting is over within this time; a colour that has not shown by then is wrong.
constexpr Duration kPaint = 3s;

Rect inside(HWND w, int by) {
  Rect r = windowRect(w);
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

struct Palette {
  DWORD window, control, text, status, accent, face, pressed, border, disabledText;
};
constexpr Palette kStandard{0x0B1624, 0x14283C, 0xE7F2FA, 0xB8CDE0, 0x65D8EE,
                            0x213C56, 0x172F46, 0x507E9D, 0x9AAFC1};
constexpr Palette kX1zd{0x101B15, 0x1D3125, 0xF1F4EA, 0xBCCDC0, 0xE8C36B, 0x284433, 0x1B3425, 0xA58B50, 0xA2B0A4};

// A point of the main window's client area, given in 96-DPI units.
POINT clientPoint(HWND main, int x, int y) {
  const int dpi = screenDpi();
  POINT p{x * dpi / 96, y * dpi / 96};
  ClientToScreen(main, &p);
  return p;
}

// Waits until the pixel shows `want` (the window may still be painting), then checks it.
void expectPixel(POINT p, COLORREF want, const std::string& what) {
  waitUntil([&] { return pixel(p) == want; }, kPaint);
  EXPECT_EQ(hex(pixel(p)), hex(want)) << what << " at " << p.x << "," << p.y;
}

// The one-pixel border of a button: the middle of its left edge.
void expectBorder(HWND button, DWORD colour, const std::string& what) {
  Rect r = windowRect(button);
  expectPixel({r.left, (r.top + r.bottom) / 2}, rgb(colour), what + " border");
}

// Inside the border, clear of the caption and of a focus rectangle.
void expectFace(HWND button, DWORD colour, const std::string& what) {
  Rect r = windowRect(button);
  expectPixel({r.left + 1, r.top + 1}, rgb(colour), what + " face");
}

// Some pixel of the control's inside has the colour (a caption's or a label's text).
void expectText(HWND control, DWORD colour, const std::string& what) {
  waitUntil([&] { return anyPixel(inside(control, 2), rgb(colour)); }, kPaint);
  EXPECT_TRUE(anyPixel(inside(control, 2), rgb(colour))) << what << " in " << hex(rgb(colour));
}

void expectThemed(Skyrill& app, const Palette& p) {
  const std::string edition = app.build().edition;
  HWND main = app.main();
  // The window background: in the left margin, and between the button rows and the status line.
  expectPixel(clientPoint(main, 8, 150), rgb(p.window), edition + " window background");
  expectPixel(clientPoint(main, 300, 236), rgb(p.window), edition + " window background");
  for (Control id : kButtons) EXPECT_EQ(style(app.control(id)) & 0xF, kOwnerDraw) << edition << " button " << idOf(id);

  // "Find New Initials": accent border and caption on the normal face.
  expectBorder(app.control(Control::findNewInitials), p.accent, edition + " Find New Initials");
  expectFace(app.control(Control::findNewInitials), p.face, edition + " Find New Initials");
  expectText(app.control(Control::findNewInitials), p.accent, edition + " Find New Initials caption");
  // An ordinary button: normal border and caption; held down, the pressed face (BM_SETSTATE presses
  // it without a click).
  expectBorder(app.control(Control::refresh), p.border, edition + " Refresh view");
  expectText(app.control(Control::refresh), p.text, edition + " Refresh view caption");
  sendTo(app.control(Control::refresh), BM_SETSTATE, TRUE);
  expectFace(app.control(Control::refresh), p.pressed, edition + " pressed Refresh view");
  sendTo(app.control(Control::refresh), BM_SETSTATE, FALSE);
  expectFace(app.control(Control::refresh), p.face, edition + " released Refresh view");
  // The title in the accent colour; the status and summary lines in their own text colour.
  expectText(app.control(Control::title), p.accent, edition + " title");
  expectText(app.control(Control::statusLine), p.status, edition + " workspace status line");
  expectText(app.control(Control::summary), p.status, edition + " summary line");
  // The station box, read-only in the x1zd edition, on the edit field colour like the search box.
  Rect station = windowRect(app.control(Control::station));
  expectPixel({station.left + 4, station.top + 4}, rgb(p.control), edition + " station box");
  Rect search = windowRect(app.control(Control::search));
  expectPixel({search.left + 4, search.top + 4}, rgb(p.control), edition + " search box");
  // The drop-down boxes' selection fields take the edit fields' colours too (WM_CTLCOLOREDIT).
  for (Control id : {Control::band, Control::view, Control::logStatus}) {
    Rect box = windowRect(app.control(id));
    expectPixel({box.left + 4, box.top + 4}, rgb(p.control), edition + " drop-down box " + std::to_string(idOf(id)));
    expectText(app.control(id), p.text, edition + " drop-down box " + std::to_string(idOf(id)) + " text");
  }

  // Typing in the search box empties the table and disables "Export view CSV": its caption turns dim
  // on the normal face and border.
  typeChars(app.control(Control::search), L"Q");
  ASSERT_TRUE(waitUntil([&] { return !enabled(app.control(Control::exportView)); })) << edition;
  HWND exportButton = app.control(Control::exportView);
  expectBorder(exportButton, p.border, edition + " disabled Export view CSV");
  expectFace(exportButton, p.face, edition + " disabled Export view CSV");
  expectText(exportButton, p.disabledText, edition + " disabled Export view CSV caption");
  EXPECT_FALSE(anyPixel(inside(exportButton, 2), rgb(p.text))) << edition << " disabled caption in the normal colour";
}

// Theme off: ordinary push buttons and the system's window colour.
void expectSystemColours(Skyrill& app, const std::string& what) {
  for (Control id : kButtons) EXPECT_NE(style(app.control(id)) & 0xF, kOwnerDraw) << what << " button " << idOf(id);
  expectPixel(clientPoint(app.main(), 8, 150), GetSysColor(COLOR_WINDOW), what + " window background");
  Rect r = windowRect(app.control(Control::findNewInitials));
  for (const Palette* p : {&kStandard, &kX1zd}) {
    EXPECT_FALSE(anyPixel(r, rgb(p->accent))) << what << ": accent colour on Find New Initials";
    EXPECT_FALSE(anyPixel(r, rgb(p->face))) << what << ": theme face on Find New Initials";
  }
}

TEST(Theme, StandardEditionColours) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "the standard edition");
  CaseFolder folder("theme-standard");
  Skyrill app(b, folder);
  app.waitReady();
  screenshot(app.main(), "theme-standard", programCaption(b));
  expectThemed(app, kStandard);
  // "Help" is an ordinary button in this edition.
  expectBorder(app.control(Control::helpOrSkim), kStandard.border, "standard Help");
  expectText(app.control(Control::helpOrSkim), kStandard.text, "standard Help caption");
}

TEST(Theme, X1zdEditionColours) {
  Build b = build("x1zd");
  SKYRILL_REQUIRE(b.exe, "the x1zd edition");
  CaseFolder folder("theme-x1zd");
  Skyrill app(b, folder);
  app.waitReady();
  screenshot(app.main(), "theme-x1zd", programCaption(b));
  expectThemed(app, kX1zd);
  // "SKIM" is an accent button in this edition.
  expectBorder(app.control(Control::helpOrSkim), kX1zd.accent, "x1zd SKIM");
  expectText(app.control(Control::helpOrSkim), kX1zd.accent, "x1zd SKIM caption");
}

TEST(Theme, SafeStartKeepsTheSystemColours) {
  Build b = build("x1zd");
  SKYRILL_REQUIRE(b.exe, "the x1zd edition");
  CaseFolder folder("theme-safe");
  Skyrill app(b, folder, {L"--safe-start"});
  app.waitReady();
  screenshot(app.main(), "theme-safe-start", programCaption(b, false));
  expectSystemColours(app, "safe start");
}

TEST(Theme, HighContrastOrAFailingQueryKeepsTheSystemColours) {
  struct Case {
    const char* edition;
    const wchar_t* standIn;
  } cases[] = {{"standard", L"on"}, {"x1zd", L"on"}, {"standard", L"fail"}};
  for (const Case& c : cases) {
    Build b = build(c.edition, true);
    SKYRILL_REQUIRE(b.exe, "the test build of the " << c.edition << " edition");
    SCOPED_TRACE(std::string(c.edition) + " high contrast " + narrow(c.standIn));
    CaseFolder folder(std::string("theme-high-contrast-") + c.edition + "-" + narrow(c.standIn));
    Skyrill app(b, folder, {}, {{L"SKYRILL_TEST_HIGH_CONTRAST", c.standIn}});
    app.waitReady();
    expectSystemColours(app, "high contrast");
  }
}

// The stand-in set to "off" is the system's own answer under Wine: the theme is on.
TEST(Theme, HighContrastOffKeepsTheTheme) {
  Build b = build("standard", true);
  SKYRILL_REQUIRE(b.exe, "the test build of the standard edition");
  CaseFolder folder("theme-high-contrast-off");
  Skyrill app(b, folder, {}, {{L"SKYRILL_TEST_HIGH_CONTRAST", L"off"}});
  app.waitReady();
  expectPixel(clientPoint(app.main(), 8, 150), rgb(kStandard.window), "high contrast off");
  EXPECT_EQ(style(app.control(Control::findNewInitials)) & 0xF, kOwnerDraw);
}

// The scope dialog takes the theme too: its primary button "Apply scope" is an accent button, its
// "Cancel" an ordinary one, on the window colour.
TEST(Theme, ScopeDialogPrimaryButtonIsAnAccentButton) {
  struct Case {
    const char* edition;
    Palette palette;
  } cases[] = {{"standard", kStandard}, {"x1zd", kX1zd}};
  for (const Case& c : cases) {
    Build b = build(c.edition);
    SKYRILL_REQUIRE(b.exe, "the " << c.edition << " edition");
    SCOPED_TRACE(c.edition);
    CaseFolder folder(std::string("theme-scope-") + c.edition);
    Skyrill app(b, folder);
    app.waitReady();
    postCommand(app.main(), command::scope);
    HWND dialog = waitWindow(app.pid(), L"SkyrillScopeOptions");
    HWND apply = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
    ASSERT_TRUE(apply && cancel);
    EXPECT_EQ(style(apply) & 0xF, kOwnerDraw);
    EXPECT_EQ(style(cancel) & 0xF, kOwnerDraw);
    expectBorder(apply, c.palette.accent, "Apply scope");
    expectText(apply, c.palette.accent, "Apply scope caption");
    expectBorder(cancel, c.palette.border, "Cancel");
    expectText(cancel, c.palette.text, "Cancel caption");
    expectPixel(clientPoint(dialog, 6, 6), rgb(c.palette.window), "scope dialog background");
    screenshot(dialog, std::string("theme-scope-") + c.edition, programCaption(b, true, false));
    click(cancel);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
  }
}

}  // namespace
}  // namespace e2e
