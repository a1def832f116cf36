// The driver proven on a small window program of our own (skyrill_e2e_fixture.exe): every way the
// desktop cases work the real program is first shown to work here, with the expected effect read back
// from the fixture's status line.
#include <gtest/gtest.h>

#include "case_folder.h"
#include "driver.h"

#include <commctrl.h>

namespace e2e {
namespace {

// The child-control ids the fixture assigns; they must match the enum in fixture_win.cpp, because
// control() finds each child by this id under the main window.
constexpr int kAsk = 101, kEdit = 102, kCombo = 103, kList = 104, kStatus = 105, kOpen = 106, kEnv = 108;

class DriverTest : public ::testing::Test {
 protected:
  // Every test is skipped when the fixture path is unset or not on disk. Otherwise each test gets
  // its own CaseFolder named "driver", starts the fixture with that folder's environment, and
  // finds the main window by its class name within that process.
  void SetUp() override {
    fixture_ = env(L"SKYRILL_E2E_FIXTURE");
    if (fixture_.empty() || !exists(fixture_)) {
      GTEST_SKIP() << "SKYRILL_E2E_FIXTURE is not set or missing";
    }
    folder_ = std::make_unique<CaseFolder>("driver");
    program_ = Program::start(fixture_, {}, folder_->environment());
    main_ = waitWindow(program_.pid(), L"SkyrillE2EFixture");
  }
  // The posted WM_CLOSE lets the fixture reach WM_DESTROY, which posts the quit message; its loop
  // then ends and wWinMain returns 0, the exit status expected here. main_ stays null when SetUp
  // skipped.
  void TearDown() override {
    if (main_) postTo(main_, WM_CLOSE);
    if (program_.running()) {
      EXPECT_EQ(program_.waitExit(), std::optional<DWORD>(0));
    }
  }
  HWND control(int id) { return GetDlgItem(main_, id); }
  std::wstring status() { return text(control(kStatus)); }
  // Polls rather than reading once, because most actions reach the fixture through its message
  // queue and the status line changes only afterwards.
  bool statusBecomes(const std::wstring& expected) {
    return waitUntil([&] { return status() == expected; });
  }

  std::wstring fixture_;
  std::unique_ptr<CaseFolder> folder_;
  Program program_;
  HWND main_ = nullptr;
};

TEST_F(DriverTest, ProgramGetsItsOwnLocalAppDataAndTemporaryFolder) {
  // The fixture shows LOCALAPPDATA and the result of GetTempPathW, which ends in a backslash,
  // hence the appended "\\".
  EXPECT_EQ(text(control(kEnv)), L"LOCALAPPDATA=" + folder_->local + L";TEMP=" + folder_->temp + L"\\");
}

TEST_F(DriverTest, ReadsClassesIdsTextsStylesAndPlaces) {
  struct Expect {
    int id;
    const wchar_t* cls;
    const wchar_t* text;
    LONG styleBits;
    Rect place;
  };
  // Places are left, top, right, bottom in the parent's client area: the Ask button made at 10,10
  // with size 80 by 26 ends at 90,36, and the edit made at 100,10 with size 150 by 24 ends at
  // 250,34.
  const Expect table[] = {
      {kAsk, L"Button", L"Ask", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 10, 90, 36}},
      {kEdit, L"Edit", L"", WS_TABSTOP | ES_AUTOHSCROLL, {100, 10, 250, 34}},
      {kOpen, L"Button", L"Open...", WS_TABSTOP, {390, 10, 470, 36}},
      {kStatus, L"Static", L"ready", WS_VISIBLE, {10, 260, 470, 284}},
  };
  // Children in creation order.
  std::vector<int> ids;
  for (HWND c : children(main_)) ids.push_back(controlId(c));
  // The combo and the list are in the creation order but not in the table.
  EXPECT_EQ(ids, (std::vector<int>{kAsk, kEdit, kCombo, kOpen, kList, kStatus, kEnv}));
  for (const auto& e : table) {
    SCOPED_TRACE(e.id);
    HWND c = control(e.id);
    ASSERT_NE(c, nullptr);
    // Class names are compared without case, since the fixture creates its controls as "BUTTON",
    // "EDIT" and "STATIC".
    EXPECT_EQ(_wcsicmp(className(c).c_str(), e.cls), 0) << narrow(className(c));
    EXPECT_EQ(text(c), e.text);
    // Only the listed bits must be set; the controls also carry others, such as BS_PUSHBUTTON.
    EXPECT_EQ(style(c) & e.styleBits, e.styleBits);
    EXPECT_EQ(rectInParent(c), e.place);
  }
  EXPECT_EQ(text(main_), L"Driver fixture");
  EXPECT_EQ(screenDpi() > 0, true);
}

TEST_F(DriverTest, TypingSendsChangeNotifications) {
  setText(control(kEdit), L"hello");
  // Each EN_CHANGE raises the fixture's counter: "hello" makes 1, clearing makes 2, and the two
  // typed characters add one each, making 4.
  EXPECT_TRUE(statusBecomes(L"edit 1: hello")) << narrow(status());
  setText(control(kEdit), L"");
  EXPECT_TRUE(statusBecomes(L"edit 2: ")) << narrow(status());
  typeChars(control(kEdit), L"ab");  // real key characters: one change each
  EXPECT_TRUE(statusBecomes(L"edit 4: ab")) << narrow(status());
}

TEST_F(DriverTest, ComboSelectionNotifiesTheParent) {
  HWND combo = control(kCombo);
  // The items come back in insertion order, since the combo has no CBS_SORT.
  EXPECT_EQ(comboItems(combo), (std::vector<std::wstring>{L"alpha", L"beta", L"gamma"}));
  selectCombo(combo, 1);
  EXPECT_EQ(status(), L"combo: beta");  // the notification was handled before selectCombo returned
  EXPECT_EQ(comboSelection(combo), 1);
}

TEST_F(DriverTest, ReadsOwnerDataCellsAcrossProcesses) {
  HWND list = control(kList);
  auto cols = columns(list);
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].text, L"Name");
  EXPECT_EQ(cols[1].text, L"Number");
  EXPECT_EQ(cols[1].width, 80);
  EXPECT_EQ(itemCount(list), 40);
  EXPECT_EQ(cell(list, 0, 0), L"row0");
  // Row 5's Number is 5 * 7 % 40 = 35. Row 3's Long cell holds 5000 characters in the fixture.
  EXPECT_EQ(cell(list, 5, 1), L"35");
  // A cell longer than the driver's buffer arrives cut to it.
  EXPECT_EQ(cell(list, 3, 2), std::wstring(4095, L'x'));
  auto all = cells(list);
  ASSERT_EQ(all.size(), 40u);
  EXPECT_EQ(all[39][0], L"row39");
  // For row 39 this is 273 % 40 = 33.
  EXPECT_EQ(all[39][1], std::to_wstring(39 * 7 % 40));
  // The header items: text only, no bitmap; the version of the common controls the list came from.
  EXPECT_EQ(headerItem(list, 1).bitmap, false);
  EXPECT_NE(headerItem(list, 1).format & HDF_STRING, 0);
  // A module the process has not loaded is expected to read as major version 0.
  EXPECT_GE(loadedModuleMajor(list, L"COMCTL32.dll"), 5u);
  EXPECT_EQ(loadedModuleMajor(list, L"no-such-module.dll"), 0u);
}

TEST_F(DriverTest, HeaderClicksSortAndRowsCanBeSelected) {
  HWND list = control(kList);
  clickHeader(list, 1);
  ASSERT_TRUE(statusBecomes(L"sorted 1")) << narrow(status());
  // After sorting by Number, row i shows i: the values i * 7 % 40 for i from 0 to 39 are each
  // number from 0 to 39 once, since 7 and 40 share no factor.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(cell(list, i, 1), std::to_wstring(i));
  clickHeader(list, 0);
  ASSERT_TRUE(statusBecomes(L"sorted 0")) << narrow(status());
  // Names sort as strings, so "row10" comes right after "row1" and before "row2".
  EXPECT_EQ(cell(list, 0, 0), L"row0");
  EXPECT_EQ(cell(list, 1, 0), L"row1");
  EXPECT_EQ(cell(list, 2, 0), L"row10");
  selectRow(list, 4);
  EXPECT_EQ(selectedRow(list), 4);
}

TEST_F(DriverTest, AnswersQuestionBoxesAndMenuBoxes) {
  click(control(kAsk));
  Box box = waitBox(program_.pid(), main_);
  EXPECT_EQ(box.title, L"Fixture");
  EXPECT_EQ(box.message, L"Proceed with the fixture question?");
  EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_FALSE(enabled(main_));  // modal: the owner is disabled while the box is up
  answer(box, IDNO);
  // 7 is the value of IDNO, which the fixture writes after MessageBoxW returns.
  EXPECT_TRUE(statusBecomes(L"answer 7")) << narrow(status());

  // 201 is the fixture's Hello menu command, which shows an information box with only OK.
  postCommand(main_, 201);
  Box hello = waitBox(program_.pid(), main_);
  EXPECT_EQ(hello.message, L"Hello from the menu");
  EXPECT_TRUE(hello.has(IDOK));
  answer(hello, IDOK);
  EXPECT_TRUE(statusBecomes(L"hello closed"));
}

TEST_F(DriverTest, FillsTheOpenDialog) {
  // The file must exist before the dialog opens, because the fixture asks for OFN_FILEMUSTEXIST.
  // The status line then shows the full path the dialog returned.
  std::wstring file = join(folder_->root, L"chosen file.txt");
  writeFile(file, "x");
  click(control(kOpen));
  HWND dialog = waitFileDialog(program_.pid());
  fillFileDialog(dialog, file);
  EXPECT_TRUE(statusBecomes(L"open: " + file)) << narrow(status());
}

TEST_F(DriverTest, TabMovesFocusThroughTabStopsInCreationOrder) {
  std::vector<int> seen;
  HWND focus = nullptr;
  // Waits until some control in the fixture has the focus before pressing Tab.
  ASSERT_TRUE(waitUntil([&] { return (focus = focusOf(main_)) != nullptr; }));
  for (int i = 0; i < 6; ++i) {
    HWND before = focusOf(main_);
    pressKey(before, VK_TAB);
    ASSERT_TRUE(waitUntil([&] { return focusOf(main_) != before; })) << "Tab did not move the focus";
    HWND now = focusOf(main_);
    // Focus that lands on a window inside a control is counted as that control.
    seen.push_back(controlId(GetParent(now) == main_ ? now : GetParent(now)));
  }
  // From wherever the focus starts, the cycle is Ask, edit, combo, Open..., list.
  const std::vector<int> cycle = {kAsk, kEdit, kCombo, kOpen, kList};
  // Finds where the first focus sits in the cycle. Six presses over five stops wrap once: starting
  // at the edit, the expected order is edit, combo, Open..., list, Ask, edit.
  size_t start = 0;
  while (start < cycle.size() && cycle[start] != seen[0]) ++start;
  ASSERT_LT(start, cycle.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[(start + i) % cycle.size()]) << i;
  screenshot(main_, "driver-fixture");
}

}  // namespace
}  // namespace e2e
