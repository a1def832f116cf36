// The demo workspace as the local profile at start, and every view of it in the real program's list view,
// cell by cell against what SkyrillQuery prints for the same selection. One program serves the suite: the
// cases read views and change only the selection, which each case sets itself.
#include <algorithm>

#include "skyrill.h"

namespace e2e {
namespace {

class Views : public ::testing::Test {
 protected:
  // The program is shared by every case in the suite and is started here only once. If the
  // standard build, the demo snapshot or the query tool is missing, this returns early and leaves
  // app_ null. installProfile runs before the Skyrill constructor, so the profile is already in
  // the folder when the program starts.
  static void SetUpTestSuite() {
    Build b = build("standard");
    if (b.exe.empty() || demoSnapshot().empty() || queryExe().empty()) return;
    folder_ = new CaseFolder(CaseFolder::user());  // the guide shows its screenshots
    profile_ = installProfile(*folder_, "standard", demoSnapshot());
    app_ = new Skyrill(b, *folder_);
    app_->waitReady();
  }
  // Runs whether or not SetUpTestSuite started the program. A started program must exit with code
  // 0. The pointers are nulled after deletion so nothing can reach the freed objects.
  static void TearDownTestSuite() {
    if (app_) {
      EXPECT_EQ(app_->close(), std::optional<DWORD>(0));
    }
    delete app_;
    delete folder_;
    app_ = nullptr;
    folder_ = nullptr;
  }
  // The three requirements are checked before ASSERT_NE. A missing build, query tool or snapshot
  // is therefore reported by name rather than as a null program. A message box left open by an
  // earlier case would block every later case.
  void SetUp() override {
    SKYRILL_REQUIRE(build("standard").exe, "Skyrill.exe (standard)");
    SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
    SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
    ASSERT_NE(app_, nullptr);
    ASSERT_FALSE(currentBox(app_->pid()).has_value()) << "a box was left open";
  }

  HWND list() const { return app_->control(Control::results); }
  // Index 3 of the band box is "144"; expectSameAsQuery asks the query tool for band 144, so
  // callers must select it first.
  void selectBand144() { selectCombo(app_->control(Control::band), 3); }
  void show(int menuId) { sendCommand(app_->main(), menuId); }

  // The list view's column names and cells, and the summary line, equal SkyrillQuery's.
  void expectSameAsQuery(const std::wstring& view) {
    // The query tool is given the same view and band 144, so its output matches only after
    // selectBand144.
    Table expected = queryTable({L"--view", view, L"--band", L"144"});
    auto cols = columns(list());
    std::vector<std::wstring> names;
    for (const auto& c : cols) names.push_back(c.text);
    EXPECT_EQ(names, expected.headers);
    EXPECT_EQ(cells(list()), expected.rows);
    EXPECT_EQ(app_->summary(), expected.summary);
    EXPECT_TRUE(enabled(app_->control(Control::exportView)));
    // Each expected width is widthOf in 96-DPI units, scaled with integer division. For example,
    // "MHz" at 144 DPI gives 80 * 144 / 96 = 120.
    for (const auto& c : cols) EXPECT_EQ(c.width, widthOf(narrow(c.text)) * screenDpi() / 96) << narrow(c.text);
  }

  // The checks run in order. Any header containing lowercase "status" gets 250 before the length
  // rule is reached. Other headers get 120 if under 18 characters, else 190. For example,
  // "Callsign" (8 characters) gives 120.
  static int widthOf(const std::string& header) {
    if (header == "Source") return 400;
    if (header == "MHz") return 80;
    if (header == "Evidence" || header == "Status" || header.find("status") != std::string::npos) return 250;
    if (header == "Issue" || header == "Grids") return 250;
    return header.size() < 18 ? 120 : 190;
  }

  static CaseFolder* folder_;
  static Skyrill* app_;
  static std::wstring profile_;
};

// Out-of-class definitions of the shared static state. They stay null or empty when SetUpTestSuite
// returns early.
CaseFolder* Views::folder_ = nullptr;
Skyrill* Views::app_ = nullptr;
std::wstring Views::profile_;

// Stages logged before "Check saved profile" are ignored. From that stage on, the log must hold
// exactly the three listed stages, in order, with none after.
TEST_F(Views, DemoProfileIsOpenedAtStart) {
  std::vector<std::string> stages;
  for (const auto& line : app_->logLines()) {
    if (auto s = stageOf(line)) stages.push_back(*s);
  }
  auto at = std::find(stages.begin(), stages.end(), "Check saved profile");
  ASSERT_NE(at, stages.end());
  EXPECT_EQ(std::vector<std::string>(at, stages.end()),
            (std::vector<std::string>{"Check saved profile", "Load saved local workspace", "Normal start ready"}));
  EXPECT_EQ(app_->textOf(Control::station), L"Q9DEMO");
  std::string line = narrow(app_->textOf(Control::statusLine));
  EXPECT_EQ(line.rfind("Loaded: ", 0), 0u) << line;
  EXPECT_NE(line.find("\\Halvorn\\Skyrill\\standard\\workspace.json"), std::string::npos) << line;
  // The QSO count is the word after " rows | " in the query's summary. For example, "12 rows | 340
  // QSOs ..." gives "340".
  Table targets = queryTable({L"--view", L"Worldwide directory / DX targets"});
  std::string qsos = targets.summary.substr(targets.summary.find(" rows | ") + 8);
  qsos = qsos.substr(0, qsos.find(' '));
  // rfind with position 0 returning 0 means the summary starts with the given text.
  EXPECT_EQ(app_->summary().rfind("Loaded " + qsos + " QSOs and ", 0), 0u) << app_->summary();
  screenshot(app_->main(), "main-demo", programCaption(build("standard")));
}

// Every view is shown in the same program, one after another. Each one is checked against the
// query tool and then photographed.
TEST_F(Views, EachViewShowsTheCellsSkyrillQueryPrints) {
  struct ViewCase {
    int menu;  // 0: chosen in the view box
    const wchar_t* view;
    const char* shot;
  };
  const ViewCase table[] = {
      {command::worldwideDirectory, L"Worldwide directory / DX targets", "view-targets"},
      {command::historicalStations, L"Historical EME stations", "view-historical"},
      {command::bandAudit, L"Band audit summary", "view-band-audit"},
      {command::lastImport, L"Last import review", "view-last-import"},
      {command::manageSources, L"Manage imported directory files", "view-directory-files"},
      {command::stationLog, L"Station QSO log", "view-qso-log"},
      {command::findNewInitials, L"Find New Initials", "view-new-initials"},
      {0, L"General callsign lookup (unverified)", "view-lookup"},
  };
  // The band is set once and stays at 144 for every view in the table.
  selectBand144();
  for (const auto& v : table) {
    SCOPED_TRACE(narrow(v.view));
    if (v.menu) {
      show(v.menu);
    } else {
      // A view with no menu command is chosen by its position in the view box. The assertion fails
      // if the box does not list it.
      auto items = comboItems(app_->control(Control::view));
      auto at = std::find(items.begin(), items.end(), std::wstring(v.view));
      ASSERT_NE(at, items.end());
      selectCombo(app_->control(Control::view), static_cast<int>(at - items.begin()));
    }
    // A view that fails shows a message box, so this is checked before any cell is read.
    ASSERT_FALSE(currentBox(app_->pid()).has_value()) << "the view reported a failure";
    // However the view was chosen, the view box must show its name as selected.
    EXPECT_EQ(comboItems(app_->control(Control::view))[static_cast<size_t>(comboSelection(app_->control(Control::view)))], v.view);
    expectSameAsQuery(v.view);
    screenshot(app_->main(), v.shot, programCaption(build("standard")));
  }
}

// Text order as the table sorts it: integers as numbers, anything else upper-cased.
bool before(const std::wstring& a, const std::wstring& b) {
  // Accepts an optional leading minus followed by digits only. "", "-" and "+5" are not integers.
  // "10" vs "9" compares as numbers (9 first). "10" vs "9A" compares as upper-cased text ("10"
  // first).
  auto integer = [](const std::wstring& s, long long& v) {
    if (s.empty()) return false;
    size_t i = s[0] == L'-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k) {
      if (s[k] < L'0' || s[k] > L'9') return false;
    }
    v = std::stoll(s);
    return true;
  };
  long long x = 0, y = 0;
  if (integer(a, x) && integer(b, y)) return x < y;
  std::wstring ua = a, ub = b;
  for (auto& c : ua) c = static_cast<wchar_t>(towupper(c));
  for (auto& c : ub) c = static_cast<wchar_t>(towupper(c));
  // Both strings are narrowed after upper-casing, so the comparison is by their narrowed character
  // order.
  return narrow(ua) < narrow(ub);
}

TEST_F(Views, HeaderClicksSortAscendingDescendingAscendingAndDetailsFollow) {
  selectBand144();
  show(command::stationLog);
  auto cols = columns(list());
  size_t call = 0;
  while (call < cols.size() && cols[call].text != L"Callsign") ++call;
  ASSERT_LT(call, cols.size());
  auto built = cells(list());
  // More than two rows are needed so that row index 2 can be selected at the end.
  ASSERT_GT(built.size(), 2u);
  // Takes its rows by value and sorts the copy. This compares the sets of rows regardless of
  // order.
  auto sortedRows = [](std::vector<std::vector<std::wstring>> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // Three clicks on the same header: ascending, then descending, then ascending again.
  for (bool descending : {false, true, false}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    auto previous = columnCells(list(), static_cast<int>(call));
    clickHeader(list(), static_cast<int>(call));
    // Waits for the order to change (the demo's log is in neither order when built) and to hold: a read
    // that overlapped the sort would mix the two orders.
    std::vector<std::wstring> column, last = previous;
    // last starts equal to previous, so the first read that differs cannot settle. At least two
    // matching reads after the change are needed.
    ASSERT_TRUE(waitUntil([&] {
      column = columnCells(list(), static_cast<int>(call));
      bool settled = column != previous && column == last;
      last = column;
      return settled;
    }));
    // Equal neighbours pass. Only a pair in the wrong order for the current direction fails.
    for (size_t i = 1; i < column.size(); ++i) {
      const auto& a = column[i - 1];
      const auto& b = column[i];
      EXPECT_FALSE(descending ? before(a, b) : before(b, a)) << "row " << i << ": " << narrow(a) << ", " << narrow(b);
    }
    EXPECT_EQ(selectedRow(list()), -1) << "a sort clears the selection";
  }
  // The rows moved whole: the same rows as built, in the new order.
  auto now = cells(list());
  // Comparing sorted copies shows that no row was split, lost or duplicated by the three sorts.
  EXPECT_EQ(sortedRows(now), sortedRows(built));

  // "Selected details" shows the row the operator selected, in the sorted order.
  selectRow(list(), 2);
  click(app_->control(Control::details));
  Box box = waitBox(app_->pid(), app_->main());
  std::wstring expected;
  // The expected text is one "header: cell" line per column, each ending in a newline, the last
  // included. It uses the column order read before sorting.
  for (size_t c = 0; c < cols.size(); ++c) expected += cols[c].text + L": " + now[2][c] + L"\n";
  EXPECT_EQ(box.message, expected);
  EXPECT_EQ(box.title, L"Skyrill");
  // The box is answered so the next case's SetUp finds no open box.
  answer(box, IDOK);
}

TEST_F(Views, TypingInTheSearchBoxEmptiesTheTableAndDisablesExport) {
  selectBand144();
  show(40);
  ASSERT_GT(itemCount(list()), 0);
  ASSERT_TRUE(enabled(app_->control(Control::exportView)));
  typeChars(app_->control(Control::search), L"Q");
  // The table empties asynchronously after typing, so the test waits for the item count to reach
  // zero.
  EXPECT_TRUE(waitUntil([&] { return itemCount(list()) == 0; }));
  EXPECT_FALSE(enabled(app_->control(Control::exportView)));
  setText(app_->control(Control::search), L"");
  // Clearing the search text alone is not relied on: the refresh command rebuilds the table before
  // the count is read.
  sendCommand(app_->main(), command::refresh);
  EXPECT_GT(itemCount(list()), 0);
  EXPECT_TRUE(enabled(app_->control(Control::exportView)));
}

// Each case leaves the program in a failed state, so the station and band are restored at the end.
TEST_F(Views, StationViewsAskForAStationAndABand) {
  struct FailCase {
    const char* what;
    int band;               // index in the band box
    const wchar_t* station;
    int commandId;
    const char* message;
  };
  const FailCase table[] = {
      {"Find New Initials with All bands", 0, L"Q9DEMO", command::findNewInitials, kSelectionError},
      {"Station QSO log with no station", 3, L"", command::stationLog, "Enter transmitting callsign"},
  };
  for (const auto& f : table) {
    SCOPED_TRACE(f.what);
    selectCombo(app_->control(Control::band), f.band);
    setText(app_->control(Control::station), f.station);
    // The command is posted, and its box is then awaited with waitBox rather than expected on
    // return.
    postCommand(app_->main(), f.commandId);
    Box box = waitBox(app_->pid(), app_->main());
    EXPECT_EQ(narrow(box.message), f.message);
    EXPECT_EQ(box.title, L"Skyrill");
    // A failed view replaces the summary line with the failure text.
    EXPECT_EQ(app_->summary(), kFailedSummary);
    answer(box, IDOK);
  }
  // Later cases rely on station Q9DEMO and band 144 in the shared program.
  setText(app_->control(Control::station), L"Q9DEMO");
  selectBand144();
}

TEST_F(Views, HelpButtonAndHelpMenuShowTheirBoxes) {
  const std::string quickHelp =
      "Skyrill \u2014 Global EME Intelligence & Log Analysis\n\nSelect a transmitting station, dataset, band, search "
      "and status. Click Scope or Operating Events to choose a UTC date or named event; lifetime history is "
      "preserved. Click Refresh to apply filters. Click a column header to sort; double-click a row for details. "
      "Use File to open and save independent snapshots. ADIF monitoring is additive; save a snapshot to retain "
      "imports. The PDF operating guide is included in the distribution.";
  const std::string about =
      "Skyrill by Halvorn\nGlobal EME Intelligence & Log Analysis\n" SKYRILL_VERSION " Development Preview\nIndependent amateur "
      "radio software";
  struct HelpCase {
    const char* what;
    int id;
    bool button;
    // Holds a reference to quickHelp or about, both of which outlive the table.
    const std::string& text;
  };
  const HelpCase table[] = {
      {"the Help button", command::helpOrSkim, true, quickHelp},
      {"Help > Quick help", command::quickHelp, false, quickHelp},
      {"Help > About Skyrill", command::about, false, about},
  };
  for (const auto& h : table) {
    SCOPED_TRACE(h.what);
    // The Help button is clicked through its control id under the main window; the menu items are
    // posted as commands.
    if (h.button) {
      click(GetDlgItem(app_->main(), h.id));
    } else {
      postCommand(app_->main(), h.id);
    }
    Box box = waitBox(app_->pid(), app_->main());
    EXPECT_EQ(narrow(box.message), h.text);
    EXPECT_EQ(box.title, L"Skyrill");
    // Each box must offer only an OK button.
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    answer(box, IDOK);
  }
}

}  // namespace
}  // namespace e2e
