// The main window of the real program: title, every control's id, class, text and style, the Tab order,
// the layout at 96 and 144 DPI and the minimum tracking size.
#include "skyrill.h"

namespace e2e {
namespace {

struct ControlSpec {
  Control id;
  const wchar_t* cls;
  std::wstring text;
  LONG style;  // without WS_CHILD | WS_VISIBLE
};

std::vector<ControlSpec> controlsOf(bool x1zd) {
  std::wstring title = x1zd ? L"Skyrill by Halvorn | X1ZD Limited Edition" : L"Skyrill by Halvorn | Standard";
  return {
      {Control::headerIcon, L"Static", L"", 0x3},
      {Control::title, L"Static", title + L" \u2014 " + wide(kVersion), 0},
      {Control::stationLabel, L"Static", L"Station callsign", 0},
      {Control::station, L"Edit", x1zd ? L"X1ZD" : L"", x1zd ? 0x810880 : 0x810080},
      {Control::bandLabel, L"Static", L"Band (MHz)", 0},
      {Control::band, L"ComboBox", L"All bands", 0x210003},
      {Control::scopeButton, L"Button", L"Scope: All historical data (UTC)", 0x10000},
      {Control::viewLabel, L"Static", L"View / dataset", 0},
      {Control::view, L"ComboBox", L"Worldwide directory / DX targets", 0x210003},
      {Control::searchLabel, L"Static", L"Call / grid", 0},
      {Control::search, L"Edit", L"", 0x810080},
      {Control::logStatusLabel, L"Static", L"Log status", 0},
      {Control::logStatus, L"ComboBox", L"All", 0x210003},
      {Control::refresh, L"Button", L"Refresh view", 0x10000},
      {Control::details, L"Button", L"Selected details", 0x10000},
      {Control::reviewPropagation, L"Button", L"Review propagation", 0x10000},
      {Control::openSnapshot, L"Button", L"Open snapshot...", 0x10000},
      {Control::importAdif, L"Button", L"Import ADIF...", 0x10000},
      {Control::importCabrillo, L"Button", L"Import Cabrillo...", 0x10000},
      {Control::saveSnapshot, L"Button", L"Save snapshot...", 0x10000},
      {Control::stationLog, L"Button", L"Station QSO log", 0x10000},
      {Control::findNewInitials, L"Button", L"Find New Initials", 0x10000},
      {Control::helpOrSkim, L"Button", x1zd ? L"SKIM" : L"Help", 0x10000},
      {Control::exportView, L"Button", L"Export view CSV", 0x10000},
      {Control::importBandList, L"Button", L"Import band list...", 0x10000},
      {Control::statusLine, L"Static", L"", 0},
      {Control::results, L"SysListView32", L"", 0x1100D},
      {Control::summary, L"Static", L"", 0},
  };
}

// Places in 96-DPI units for a client area of W x H units; height -1: not checked (drop-down boxes,
// whose window is the closed box).
struct Place {
  Control id;
  int x, y, w, h;
};

std::vector<Place> layoutFor(int W, int H) {
  std::vector<Place> p = {
      {Control::headerIcon, 16, 8, 34, 34},          {Control::title, 60, 10, W - 76, 28},      {Control::stationLabel, 16, 46, 135, 24},
      {Control::station, 152, 44, 140, 28},    {Control::bandLabel, 310, 46, 95, 24},     {Control::band, 405, 44, 130, -1},
      {Control::scopeButton, 550, 44, W - 566, 28},  {Control::viewLabel, 16, 84, 100, 24},     {Control::view, 124, 82, 281, -1},
      {Control::searchLabel, 420, 84, 100, 24}, {Control::search, 520, 82, W - 536, 28},  {Control::logStatusLabel, 16, 122, 100, 24},
      {Control::logStatus, 124, 120, 281, -1},    {Control::refresh, 420, 120, 110, 28},     {Control::details, 540, 120, 140, 28},
      {Control::statusLine, 16, 240, W - 32, 26}, {Control::results, 16, 270, W - 32, H - 338}, {Control::summary, 16, H - 58, W - 32, 52},
  };
  int d = (W - 32) / 5;
  const Control rows[2][5] = {{Control::openSnapshot, Control::importAdif, Control::importCabrillo, Control::saveSnapshot, Control::importBandList},
                          {Control::stationLog, Control::findNewInitials, Control::helpOrSkim, Control::exportView, Control::reviewPropagation}};
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 5; ++i) p.push_back({rows[r][i], 16 + i * d, r == 0 ? 160 : 200, d - 6, 32});
  }
  return p;
}

int scaled(int v, int dpi) { return (v <= 0 ? 1 : v) * dpi / 96; }

void expectLayout(const Skyrill& app, int dpi) {
  Rect client = clientRect(app.main());
  int W = client.right * 96 / dpi, H = client.bottom * 96 / dpi;
  for (const Place& p : layoutFor(W, H)) {
    SCOPED_TRACE("control " + std::to_string(idOf(p.id)) + " at " + std::to_string(dpi) + " DPI");
    Rect r = rectInParent(app.control(p.id));
    EXPECT_EQ(r.left, p.x * dpi / 96);
    EXPECT_EQ(r.top, p.y * dpi / 96);
    EXPECT_EQ(r.width(), scaled(p.w, dpi));
    if (p.h >= 0) {
      EXPECT_EQ(r.height(), scaled(p.h, dpi));
    }
  }
}

void expectControls(const Skyrill& app, bool x1zd) {
  auto spec = controlsOf(x1zd);
  std::vector<int> expectedOrder, order;
  for (const auto& c : spec) expectedOrder.push_back(idOf(c.id));
  for (HWND c : children(app.main())) order.push_back(controlId(c));
  EXPECT_EQ(order, expectedOrder) << "controls in creation order";

  // Buttons are all owner-drawn (theme) or all plain (system colours).
  bool themed = (style(app.control(Control::refresh)) & 0xF) == BS_OWNERDRAW;
  for (const auto& c : spec) {
    SCOPED_TRACE("control " + std::to_string(idOf(c.id)));
    HWND w = app.control(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(_wcsicmp(className(w).c_str(), c.cls), 0) << narrow(className(w));
    LONG expected = WS_CHILD | WS_VISIBLE | c.style;
    if (themed && std::wstring(c.cls) == L"Button") expected = (expected & ~0xF) | BS_OWNERDRAW;
    LONG actual = style(w);
    if (c.id == Control::exportView) actual &= ~WS_DISABLED;  // enabled exactly while a table is shown
    // Bits the controls change themselves: the list view shows its scroll bars; an edit control takes
    // WS_BORDER out of its style and draws the border itself (so the border cannot be read back); a combo
    // box hands WS_VSCROLL to its list.
    std::wstring cls = c.cls;
    if (cls == L"SysListView32") actual &= ~(WS_HSCROLL | WS_VSCROLL);
    if (cls == L"Edit") expected &= ~WS_BORDER;
    if (cls == L"ComboBox") expected &= ~WS_VSCROLL;
    EXPECT_EQ(actual, expected) << std::hex << actual << " != " << expected;
    if (c.id != Control::statusLine && c.id != Control::summary) {
      EXPECT_EQ(text(w), c.text);
    }
  }
  EXPECT_EQ(exStyle(app.control(Control::results)) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(comboItems(app.control(Control::band)),
            (std::vector<std::wstring>{L"All bands", L"50", L"70", L"144", L"222", L"432", L"902", L"1296"}));
  std::vector<std::wstring> views = {L"Worldwide directory / DX targets", L"Station QSO log", L"Band audit summary",
                                     L"Historical EME stations", L"Last import review", L"Find New Initials",
                                     L"General callsign lookup (unverified)", L"Manage imported directory files"};
  if (x1zd) views.push_back(L"SKIM results");
  EXPECT_EQ(comboItems(app.control(Control::view)), views);
  EXPECT_EQ(comboItems(app.control(Control::logStatus)),
            (std::vector<std::wstring>{L"All", L"Worked", L"Not in imported EME log", L"Review propagation",
                                       L"Insufficient EME history", L"Review log", L"Non-EME only", L"Band unknown",
                                       L"Select audit station", L"Not in selected period",
                                       L"Review QSO date/time"}));
}

// The focus goes round the enabled tab stops in creation order.
void expectTabOrder(const Skyrill& app) {
  std::vector<int> cycle;
  for (HWND c : children(app.main())) {
    if ((style(c) & WS_TABSTOP) && enabled(c)) cycle.push_back(controlId(c));
  }
  auto top = [&](HWND w) {
    while (w && GetParent(w) != app.main()) w = GetParent(w);
    return w;
  };
  std::vector<int> seen;
  for (size_t i = 0; i < cycle.size() + 2; ++i) {
    HWND before = focusOf(app.main());
    ASSERT_NE(before, nullptr);
    pressKey(before, VK_TAB);
    ASSERT_TRUE(waitUntil([&] { return focusOf(app.main()) != before; })) << "Tab did not move the focus";
    seen.push_back(controlId(top(focusOf(app.main()))));
  }
  size_t start = 0;
  while (start < cycle.size() && cycle[start] != seen[0]) ++start;
  ASSERT_LT(start, cycle.size()) << "the focus left the tab stops";
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[(start + i) % cycle.size()]) << "Tab " << i;
}

// Asks for a 100 x 100 pixel window; the program's minimum tracking size must hold.
void expectMinimumSize(const Skyrill& app, int dpi) {
  Rect before = windowRect(app.main());
  SetWindowPos(app.main(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Rect small;
  waitUntil([&] { return (small = windowRect(app.main())).width() != before.width(); }, 3s);
  EXPECT_EQ(small.width(), 900 * dpi / 96);
  EXPECT_EQ(small.height(), 560 * dpi / 96);
  expectLayout(app, dpi);  // also at the smallest size
  SetWindowPos(app.main(), nullptr, 0, 0, before.width(), before.height(), SWP_NOMOVE | SWP_NOZORDER);
  waitUntil([&] { return windowRect(app.main()).width() == before.width(); }, 3s);
}

TEST(MainWindow, StandardControlsLayoutAndTabOrderAt96Dpi) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("window-96");
  Skyrill app(b, folder);
  app.waitReady();
  int dpi = screenDpi();
  ASSERT_EQ(dpi, 96);
  EXPECT_EQ(className(app.main()), L"SkyrillDesktop");
  EXPECT_EQ(text(app.main()), L"Skyrill by Halvorn | Standard | " + wide(kVersion));
  EXPECT_EQ(app.textOf(Control::statusLine), L"New empty workspace; no database bundled");
  Rect w = windowRect(app.main());
  EXPECT_EQ(w.width(), 980);
  EXPECT_EQ(w.height(), 700);
  expectControls(app, false);
  expectLayout(app, dpi);
  expectTabOrder(app);
  expectMinimumSize(app, dpi);
}

TEST(MainWindow, X1zdControls) {
  Build b = build("x1zd");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (x1zd)");
  CaseFolder folder("window-x1zd");
  Skyrill app(b, folder);
  app.waitReady();
  expectControls(app, true);
  expectLayout(app, screenDpi());
}

// Sets the screen's logical DPI for programs started from now on, and puts the old value back.
class DpiSetting {
 public:
  explicit DpiSetting(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    &key_, nullptr);
    DWORD size = sizeof old_;
    had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
           ERROR_SUCCESS;
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~DpiSetting() {
    if (had_) {
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
    } else {
      RegDeleteValueW(key_, L"LogPixels");
    }
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool had_ = false;
};

TEST(MainWindow, LayoutAt144DpiIsOneAndAHalfTimes) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("window-144");
  std::unique_ptr<Skyrill> app;
  {
    DpiSetting dpi(144);
    app = std::make_unique<Skyrill>(b, folder);
    app->waitReady();
  }
  Rect w = windowRect(app->main());
  EXPECT_EQ(w.width(), 1470);
  EXPECT_EQ(w.height(), 1050);
  expectLayout(*app, 144);
  EXPECT_EQ(rectInParent(app->control(Control::headerIcon)).width(), 51);
  screenshot(app->main(), "dpi-144", programCaption(b));
  expectMinimumSize(*app, 144);
}

// Sets a size for a named desktop: under Wine, programs started on it see a virtual screen of that size.
class VirtualScreen {
 public:
  VirtualScreen(const std::wstring& name, const std::wstring& size) : name_(name) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key_, nullptr);
    RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                   static_cast<DWORD>((size.size() + 1) * sizeof(wchar_t)));
  }
  ~VirtualScreen() {
    RegDeleteValueW(key_, name_.c_str());
    RegCloseKey(key_);
  }

 private:
  std::wstring name_;
  HKEY key_ = nullptr;
};

// At 144 DPI the specified sizes (initial 1470 x 1050, minimum 1350 x 840 pixels) are larger than a
// 1280 x 1024 screen: the window opens inside the screen, whole, and can still be resized down to
// what fits (the screen's width; the specified height, which fits).
TEST(MainWindow, At144DpiTheWindowFitsA1280By1024Screen) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("window-fit");
  const Rect screen{0, 0, 1280, 1024};  // a virtual desktop has no task bar: the work area is the screen
  VirtualScreen size(L"SkyrillFit1280", L"1280x1024");
  OnDesktop desktop(L"SkyrillFit1280");
  std::unique_ptr<Skyrill> app;
  {
    DpiSetting dpi(144);
    app = std::make_unique<Skyrill>(b, folder);
    app->waitReady();
  }
  Rect w = windowRect(app->main());
  EXPECT_GE(w.left, screen.left);
  EXPECT_GE(w.top, screen.top);
  EXPECT_LE(w.right, screen.right);
  EXPECT_LE(w.bottom, screen.bottom);
  EXPECT_EQ(w.width(), 1280) << "as wide as the screen allows";
  EXPECT_EQ(w.height(), 1024);
  screenshot(GetDesktopWindow(), "fit-1280x1024-144dpi");  // the whole screen: the virtual one is a window in it

  // Still resizable: a small request stops at the clamped minimum.
  SetWindowPos(app->main(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Rect small;
  waitUntil([&] { return (small = windowRect(app->main())).height() != w.height(); }, 3s);
  EXPECT_EQ(small.width(), 1280);
  EXPECT_EQ(small.height(), 840);
  expectLayout(*app, 144);
  app->close();
}

}  // namespace
}  // namespace e2e
