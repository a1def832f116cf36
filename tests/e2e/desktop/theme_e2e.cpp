// The theme as it reaches the screen: colours read back from the screen's pixels for both editions,
// in theme mode, in safe start and with high contrast reported on (a test build's stand-in: Wine
// always reports it off).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include "case_folder.h"
#include "driver.h"

namespace e2e {
namespace {

constexpr int kTitle = 1, kStation = 3, kFindNewInitials = 13, kHelpOrSkim = 14, kExport = 15, kRefresh = 24;
constexpr LONG kOwnerDraw = 0xB;  // BS_OWNERDRAW, the button type in the low four style bits

// A palette colour (0xRRGGBB) as the screen reports it (COLORREF, red in the low byte).
COLORREF rgb(DWORD c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

std::string hex(COLORREF c) {
  std::ostringstream s;
  s << "0x" << std::hex << ((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  return s.str();
}

COLORREF pixel(POINT p) {
  HDC dc = GetDC(nullptr);
  COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(nullptr, dc);
  return c;
}

// Does any pixel of the rectangle (screen coordinates) have colour `c`?
bool anyPixel(const Rect& r, COLORREF c) {
  HDC dc = GetDC(nullptr);
  bool found = false;
  for (int y = r.top; y < r.bottom && !found; ++y)
    for (int x = r.left; x < r.right && !found; ++x) found = GetPixel(dc, x, y) == c;
  ReleaseDC(nullptr, dc);
  return found;
}

struct Palette {
  DWORD window, control, text, status, accent, face, border, disabledText;
};
constexpr Palette kStandard{0x0B1624, 0x14283C, 0xE7F2FA, 0xB8CDE0, 0x65D8EE, 0x213C56, 0x507E9D, 0x9AAFC1};
constexpr Palette kX1zd{0x101B15, 0x1D3125, 0xF1F4EA, 0xBCCDC0, 0xE8C36B, 0x284433, 0xA58B50, 0xA2B0A4};

class ThemeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (main_) postTo(main_, WM_CLOSE);
    if (program_.running()) program_.waitExit();
  }

  // Starts the program named by the environment variable; false (the case skips) when it is not built.
  bool start(const wchar_t* exeVariable, const std::string& name, std::vector<std::wstring> args = {},
             std::map<std::wstring, std::wstring> extra = {}) {
    std::wstring exe = env(exeVariable);
    if (exe.empty() || !exists(exe)) return false;
    folder_ = std::make_unique<CaseFolder>("theme-" + name);
    std::map<std::wstring, std::wstring> environment = folder_->environment();
    environment.insert(extra.begin(), extra.end());
    program_ = Program::start(exe, args, environment);
    main_ = waitWindow(program_.pid(), L"SkyrillDesktop");
    // The start-up load has ended when the diagnostics log says the program is ready.
    const std::wstring logs = join(folder_->temp, L"Halvorn-Skyrill-Diagnostics");
    bool ready = waitUntil([&] {
      for (const std::wstring& name : listFiles(logs, L"Skyrill-*.log"))
        if (readFile(join(logs, name)).find(" start ready\n") != std::string::npos) return true;
      return false;
    });
    if (!ready) throw std::runtime_error("the program did not log that it was ready");
    return true;
  }

  HWND control(int id) { return GetDlgItem(main_, id); }

  // A point of the client area, given in 96-DPI units.
  POINT clientPoint(int x, int y) {
    const int dpi = screenDpi();
    POINT p{x * dpi / 96, y * dpi / 96};
    ClientToScreen(main_, &p);
    return p;
  }

  // Waits until the pixel shows `want` (the window may still be painting), then checks it.
  void expectPixel(POINT p, COLORREF want, const std::string& what) {
    waitUntil([&] { return pixel(p) == want; });
    EXPECT_EQ(hex(pixel(p)), hex(want)) << what << " at " << p.x << "," << p.y;
  }

  // The one-pixel border of a button: the middle of its left edge.
  void expectBorder(int id, DWORD colour, const std::string& what) {
    Rect r = windowRect(control(id));
    expectPixel({r.left, (r.top + r.bottom) / 2}, rgb(colour), what + " border");
  }
  // Inside the border, clear of the caption and of a focus rectangle.
  void expectFace(int id, DWORD colour, const std::string& what) {
    Rect r = windowRect(control(id));
    expectPixel({r.left + 1, r.top + 1}, rgb(colour), what + " face");
  }
  // The caption shows in `colour` somewhere inside the button.
  void expectCaption(int id, DWORD colour, const std::string& what) {
    Rect r = windowRect(control(id));
    Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    waitUntil([&] { return anyPixel(inner, rgb(colour)); });
    EXPECT_TRUE(anyPixel(inner, rgb(colour))) << what << " caption in " << hex(rgb(colour));
  }

  void expectThemed(const Palette& p, const std::string& edition) {
    // The window background, in the left margin beside the controls.
    expectPixel(clientPoint(8, 150), rgb(p.window), edition + " window background");
    expectPixel(clientPoint(300, 236), rgb(p.window), edition + " window background between the rows");
    // Every push button is drawn by the program.
    for (int id : {kFindNewInitials, kHelpOrSkim, kExport, kRefresh})
      EXPECT_EQ(style(control(id)) & 0xF, kOwnerDraw) << edition << " button " << id;
    // "Find New Initials" has the accent border and caption on the normal face.
    expectBorder(kFindNewInitials, p.accent, edition + " Find New Initials");
    expectFace(kFindNewInitials, p.face, edition + " Find New Initials");
    expectCaption(kFindNewInitials, p.accent, edition + " Find New Initials");
    // "Export view CSV" is disabled while no table is shown: its caption is dim, border and face normal.
    ASSERT_FALSE(enabled(control(kExport)));
    expectBorder(kExport, p.border, edition + " Export view CSV");
    expectFace(kExport, p.face, edition + " Export view CSV");
    expectCaption(kExport, p.disabledText, edition + " disabled Export view CSV");
    EXPECT_FALSE(anyPixel(windowRect(control(kExport)), rgb(p.text))) << edition << " disabled caption in normal text";
    // An enabled ordinary button: normal caption and border.
    expectBorder(kRefresh, p.border, edition + " Refresh view");
    expectCaption(kRefresh, p.text, edition + " Refresh view");
    // The title label is written in the accent colour on the window background.
    Rect title = windowRect(control(kTitle));
    EXPECT_TRUE(anyPixel(title, rgb(p.accent))) << edition << " title text";
    // The station box (read-only in the x1zd edition) has the edit field background.
    Rect station = windowRect(control(kStation));
    expectPixel({station.left + 4, station.top + 4}, rgb(p.control), edition + " station box background");
  }

  // Theme off: the system's colours, ordinary push buttons.
  void expectSystemColours(const std::string& what) {
    for (int id : {kFindNewInitials, kHelpOrSkim, kExport, kRefresh})
      EXPECT_NE(style(control(id)) & 0xF, kOwnerDraw) << what << " button " << id;
    expectPixel(clientPoint(8, 150), GetSysColor(COLOR_WINDOW), what + " window background");
    Rect r = windowRect(control(kFindNewInitials));
    EXPECT_FALSE(anyPixel(r, rgb(kStandard.accent))) << what << " accent colour on Find New Initials";
    EXPECT_FALSE(anyPixel(r, rgb(kX1zd.accent))) << what << " accent colour on Find New Initials";
  }

  std::unique_ptr<CaseFolder> folder_;
  Program program_;
  HWND main_ = nullptr;
};

TEST_F(ThemeTest, StandardEditionColours) {
  if (!start(L"SKYRILL_EXE_STANDARD", "standard")) GTEST_SKIP() << "SKYRILL_EXE_STANDARD is not built";
  expectThemed(kStandard, "standard");
  // "Help" is an ordinary button in this edition.
  expectBorder(kHelpOrSkim, kStandard.border, "standard Help");
  screenshot(main_, "theme_standard");
}

TEST_F(ThemeTest, X1zdEditionColours) {
  if (!start(L"SKYRILL_EXE_X1ZD", "x1zd")) GTEST_SKIP() << "SKYRILL_EXE_X1ZD is not built";
  expectThemed(kX1zd, "x1zd");
  // "SKIM" is an accent button in this edition.
  expectBorder(kHelpOrSkim, kX1zd.accent, "x1zd SKIM");
  expectCaption(kHelpOrSkim, kX1zd.accent, "x1zd SKIM");
  screenshot(main_, "theme_x1zd");
}

TEST_F(ThemeTest, SafeStartKeepsTheSystemColours) {
  if (!start(L"SKYRILL_EXE_STANDARD", "safe", {L"--Safe-Start"})) GTEST_SKIP() << "SKYRILL_EXE_STANDARD is not built";
  expectSystemColours("safe start");
  screenshot(main_, "theme_safe_start");
}

TEST_F(ThemeTest, HighContrastKeepsTheSystemColours) {
  if (!start(L"SKYRILL_EXE_X1ZD_HOOKS", "high-contrast", {}, {{L"SKYRILL_TEST_HIGH_CONTRAST", L"on"}}))
    GTEST_SKIP() << "SKYRILL_EXE_X1ZD_HOOKS is not built";
  expectSystemColours("high contrast");
}

TEST_F(ThemeTest, FailingHighContrastQueryKeepsTheSystemColours) {
  if (!start(L"SKYRILL_EXE_STANDARD_HOOKS", "query-fails", {}, {{L"SKYRILL_TEST_HIGH_CONTRAST", L"fail"}}))
    GTEST_SKIP() << "SKYRILL_EXE_STANDARD_HOOKS is not built";
  expectSystemColours("failing high-contrast query");
}

}  // namespace
}  // namespace e2e
