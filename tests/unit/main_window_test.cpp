/*
 * Checks the main window's fixed description for both editions against set values: titles, the
 * controls in creation order and their ids, how the editions differ, layout rectangles at given
 * client sizes, DPI scaling, selector items, the command table and menu bar that route ids to
 * commands, and fitting the window into a screen work area. Most helpers here are pure functions
 * of edition, size or DPI, so the tests call them directly. Only the selector read-back and
 * command runs build an AppHarness, whose fake port holds the selections it is given and records
 * the notices and tables the app shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/command_table.h"
#include "app/main_window.h"
#include "app_harness.h"
#include "skyrill_version.h"

namespace sky {
namespace {

using namespace testing;

// Tests that loop over this array check each per-edition table once for each of the two editions.
constexpr Edition kEditions[] = {Edition::standard, Edition::x1zd};

// editionId's result is turned into a std::string so it can be streamed after a failed
// expectation.
std::string editionName(Edition e) { return std::string(editionId(e)); }

TEST(MainWindow, TitlesOfBothEditions) {
  // SKYRILL_VERSION is pasted into the literal at compile time; the window title puts " | " before
  // the version.
  EXPECT_EQ(windowTitle(Edition::standard), "Skyrill by Halvorn | Standard | " SKYRILL_VERSION " Development Preview");
  EXPECT_EQ(windowTitle(Edition::x1zd), "Skyrill by Halvorn | X1ZD Limited Edition | " SKYRILL_VERSION " Development Preview");
  // The second created control's text repeats the title but joins the version with an em dash
  // instead of " | ".
  EXPECT_EQ(mainControls(Edition::standard)[1].text,
            "Skyrill by Halvorn | Standard \u2014 " SKYRILL_VERSION " Development Preview");
}

TEST(MainWindow, ControlsInCreationOrderWithUniqueIds) {
  std::vector<int> order;
  for (const ControlSpec& c : mainControls(Edition::standard)) order.push_back(idOf(c.id));
  // The expected order is creation order, not id order, and it holds neither the results list nor
  // the summary.
  EXPECT_EQ(order, (std::vector<int>{27, 1, 2, 3, 4, 5, 28, 18, 19, 20, 21, 22, 23, 24, 25, 26, 6, 7, 8, 9, 10,
                                     13, 14, 15, 17, 16}));
  std::set<int> ids(order.begin(), order.end());
  ids.insert(idOf(Control::results));
  ids.insert(idOf(summaryControl().id));
  // The set is exactly two larger than the list only if the 26 listed ids are distinct and results
  // and summary add two ids not among them.
  EXPECT_EQ(ids.size(), order.size() + 2);
  // Every control has a place, and every place belongs to a control.
  std::set<int> placed;
  // Layout at 980 x 700 must produce places for exactly the created ids plus results and summary:
  // none missing and none extra.
  for (const Place& p : layoutPlaces(980, 700)) placed.insert(idOf(p.id));
  EXPECT_EQ(placed, ids);
  // The list of every control that the id checks go through is the window's own.
  std::set<int> named;
  // ids::allControls must name that same set, so checks that go through it cover every control.
  for (Control c : ids::allControls) named.insert(idOf(c));
  EXPECT_EQ(named, ids);
}

TEST(MainWindow, EditionDifferencesOfTheControls) {
  struct Case {
    Edition edition;
    std::string station;
    uint32_t stationStyle;
    std::string button14;
  } cases[] = {{Edition::standard, "", 0x810080, "Help"}, {Edition::x1zd, "X1ZD", 0x810880, "SKIM"}};
  for (const Case& c : cases) {
    auto controls = mainControls(c.edition);
    // Returns a copy of the spec with that id; every id looked up here is present in both
    // editions' lists.
    auto find = [&](Control id) { return *std::find_if(controls.begin(), controls.end(), [&](auto& s) { return s.id == id; }); };
    EXPECT_EQ(find(Control::station).text, c.station) << editionName(c.edition);
    EXPECT_EQ(find(Control::station).style, c.stationStyle) << editionName(c.edition);
    EXPECT_EQ(find(Control::helpOrSkim).text, c.button14) << editionName(c.edition);
  }
}

TEST(MainWindow, OwnerDrawnButtonsKeepTheirOtherStyleBits) {
  // Both inputs give 0x1000B, so the 0x10000 bit survives while the low bits come out the same
  // whatever they were.
  EXPECT_EQ(ownerDrawn(0x10000), 0x1000Bu);
  EXPECT_EQ(ownerDrawn(0x10001), 0x1000Bu);
}

TEST(MainWindow, LayoutAtTheInitialSize) {
  // 980 x 700 units less a frame: a client area of 964 x 642 units.
  std::vector<Place> p = layoutPlaces(964, 642);
  auto at = [&](Control id) { return *std::find_if(p.begin(), p.end(), [&](const Place& x) { return x.id == id; }); };
  // Right-hand controls share one right edge at 964 - 16 = 948: title 60 + 888, scope button 550 +
  // 398, search 520 + 428.
  EXPECT_EQ(at(Control::title), (Place{Control::title, 60, 10, 888, 28}));
  EXPECT_EQ(at(Control::scopeButton), (Place{Control::scopeButton, 550, 44, 398, 28}));
  EXPECT_EQ(at(Control::search), (Place{Control::search, 520, 82, 428, 28}));
  // Full-width rows run from 16 to 948; the results list ends at 270 + 304 = 574, and the summary
  // takes 584 to 636, leaving 6 units under it in the 642-unit client area.
  EXPECT_EQ(at(Control::statusLine), (Place{Control::statusLine, 16, 240, 932, 26}));
  EXPECT_EQ(at(Control::results), (Place{Control::results, 16, 270, 932, 304}));
  EXPECT_EQ(at(Control::summary), (Place{Control::summary, 16, 584, 932, 52}));
  // Five button slots of (964 - 32) / 5 = 186 units, buttons 180 wide.
  EXPECT_EQ(at(Control::openSnapshot), (Place{Control::openSnapshot, 16, 160, 180, 32}));
  // The fifth slot starts at 16 + 4 * 186 = 760 and its button ends at 940, leaving the 6-unit gap
  // between slot and button width at the right too.
  EXPECT_EQ(at(Control::importBandList), (Place{Control::importBandList, 16 + 4 * 186, 160, 180, 32}));
  // The second button row sits 40 units below the first (200 against 160), starting again at the
  // left margin.
  EXPECT_EQ(at(Control::stationLog), (Place{Control::stationLog, 16, 200, 180, 32}));
  EXPECT_EQ(at(Control::reviewPropagation), (Place{Control::reviewPropagation, 16 + 4 * 186, 200, 180, 32}));
}

// A label never reaches into the box it names, and sits on its text line. "View / dataset" and "Log
// status" fill their labels in a wide sans-serif font: their drop-down lists keep a gap of 8 units.
TEST(MainWindow, LabelsEndBeforeTheirBoxes) {
  std::vector<Place> p = layoutPlaces(964, 642);
  auto at = [&](Control id) { return *std::find_if(p.begin(), p.end(), [&](const Place& x) { return x.id == id; }); };
  struct Case {
    Control label, box;
    int gap;
  };
  const Case cases[] = {{Control::stationLabel, Control::station, 0},
                        {Control::bandLabel, Control::band, 0},
                        {Control::viewLabel, Control::view, 8},
                        {Control::searchLabel, Control::search, 0},
                        {Control::logStatusLabel, Control::logStatus, 8}};
  for (const Case& c : cases) {
    // Labels each failure with the label's enum value so the failing case can be told apart.
    SCOPED_TRACE(static_cast<int>(c.label));
    // The gap is the box's x minus the label's right edge (x + width); it may be larger than the
    // case's minimum but never smaller.
    EXPECT_GE(at(c.box).x - (at(c.label).x + at(c.label).width), c.gap);
    // Each label starts 2 units lower than its box so its text lines up with the box's text.
    EXPECT_EQ(at(c.label).y - at(c.box).y, 2);
  }
}

TEST(MainWindow, ButtonSlotsAtTheMinimumWidth) {
  std::vector<Place> p = layoutPlaces(900, 560);
  auto at = [&](Control id) { return *std::find_if(p.begin(), p.end(), [&](const Place& x) { return x.id == id; }); };
  // At 900 units the slot is (900 - 32) / 5 = 173.6, cut to 173; the import button is one slot to
  // the right of openSnapshot.
  EXPECT_EQ(at(Control::importAdif).x - at(Control::openSnapshot).x, 173);
  // Button width is the slot less 6 here too: 173 - 6 = 167, as 186 - 6 = 180 at the initial size.
  EXPECT_EQ(at(Control::importAdif).width, 167);
}

TEST(MainWindow, ScalingByDpi) {
  struct Case {
    int units, dpi, pixels, size;
  } cases[] = {
      {100, 96, 100, 100}, {100, 144, 150, 150}, {33, 144, 49, 49}, {980, 120, 1225, 1225},
      {1, 144, 1, 1},      {0, 144, 0, 1},       {-5, 96, -5, 1},   {900, 144, 1350, 1350},
  };
  for (const Case& c : cases) {
    // scaled multiplies by dpi / 96 and halves go down: 33 at 144 is 49.5 and gives 49, 1 at 144
    // gives 1; negatives pass through. scaledSize does the same but never returns less than 1, so
    // 0 and -5 give 1.
    EXPECT_EQ(scaled(c.units, c.dpi), c.pixels) << c.units << "@" << c.dpi;
    EXPECT_EQ(scaledSize(c.units, c.dpi), c.size) << c.units << "@" << c.dpi;
  }
  // The inverse: 1446 * 96 / 144 = 964.
  EXPECT_EQ(unscaled(1446, 144), 964);
  struct Reported {
    int reported, used;
  } reports[] = {{72, 96}, {95, 96}, {96, 96}, {144, 144}, {480, 480}, {481, 96}, {600, 96}, {0, 96}};
  // Reported DPIs below 96 (0, 72, 95) and above 480 (481, 600) are replaced by 96; 96 through 480
  // are used as reported.
  for (const Reported& r : reports) EXPECT_EQ(usableDpi(r.reported), r.used) << r.reported;
}

TEST(MainWindow, SelectorItemsFillAndReadTheSameWay) {
  EXPECT_EQ(selectorItems(Control::band, Edition::standard),
            (std::vector<std::string>{"All bands", "50", "70", "144", "222", "432", "902", "1296"}));
  EXPECT_EQ(selectorItems(Control::logStatus, Edition::standard).size(), 11u);
  EXPECT_EQ(selectorItems(Control::logStatus, Edition::standard).front(), "All");
  EXPECT_EQ(selectorItems(Control::view, Edition::standard).size(), 8u);
  EXPECT_EQ(selectorItems(Control::view, Edition::x1zd).back(), "SKIM results");
  EXPECT_TRUE(selectorItems(Control::station, Edition::standard).empty());

  // Every item of every selector reads back as itself ("All bands" as no band).
  for (Edition e : kEditions) {
    AppHarness h(e);
    for (Control id : {Control::band, Control::view, Control::logStatus}) {
      std::vector<std::string> items = selectorItems(id, e);
      for (size_t i = 0; i < items.size(); ++i) {
        // Picking index i in the fake port is what the app's getter then reads from the selector.
        h.port.selections[id] = static_cast<int>(i);
        std::string read = id == Control::band     ? h.app.band()
                           : id == Control::view   ? h.app.selectedView()
                                                   : h.app.selectedStatus();
        // Index 0 of the band list, "All bands", reads back as the empty string; every other item
        // reads back as its own text.
        EXPECT_EQ(read, id == Control::band && i == 0 ? "" : items[i]) << editionName(e) << " " << i;
      }
    }
  }
}

TEST(CommandTable, IdsAreUniqueAndInputControlsNameTheirNotification) {
  for (Edition e : kEditions) {
    std::set<int> ids;
    for (const Command& c : commandTable(e)) {
      // insert's second member is false when the id was already in the set, which catches a
      // duplicate id within one edition's table.
      EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
      // A command must either run a function or close the window; it may not do neither.
      EXPECT_TRUE(c.run != nullptr || c.closesWindow) << c.id;
    }
    // These ids belong to controls that must have no command entry at all.
    for (int labelId : {1, 2, 4, 11, 12, 16, 18, 20, 22, 27}) EXPECT_EQ(ids.count(labelId), 0u) << labelId;
    // A command without a control of its id is one of the commands the id checks go through.
    std::set<int> own(ids::ownCommands.begin(), ids::ownCommands.end());
    std::set<int> controls;
    for (Control c : ids::allControls) controls.insert(idOf(c));
    // Each command id is either a control's id or listed in ids::ownCommands.
    for (int id : ids) EXPECT_TRUE(controls.count(id) || own.count(id)) << id;
  }
  struct Case {
    int id;
    unsigned code;
    bool runs;
  } cases[] = {
      {3, editChangeCode, true}, {3, 0x100, false},  {3, selChangeCode, false},  // station box
      {21, editChangeCode, true}, {21, 0x400, false},                           // search box
      {5, selChangeCode, true},  {5, 0x300, false},  {5, 7, false},             // band box (7: CBN_DROPDOWN)
      {19, selChangeCode, true}, {19, 0, false},     {23, selChangeCode, true}, {23, 0, false},
      {6, 0, true},              {6, 1, true},       {7, 0, true},                // buttons and menu items
      {99, 0, false},            {1, 0, false},      {11, 0, false},
  };
  // findCommand matches on the notification code: the edit boxes 3 and 21 run only on
  // editChangeCode, the drop-downs 5, 19 and 23 only on selChangeCode, and buttons and menu items
  // 6 and 7 on any code; 99, 1 and 11 find nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(findCommand(Edition::standard, c.id, c.code) != nullptr, c.runs) << c.id << " " << c.code;
  }
  // Id 32, the File menu's last item, is the entry that closes the window.
  EXPECT_TRUE(findCommand(Edition::standard, 32, 0)->closesWindow);
}

TEST(CommandTable, EveryButtonAndMenuItemHasACommand) {
  for (Edition e : kEditions) {
    for (const ControlSpec& c : mainControls(e)) {
      if (c.className == "BUTTON") {
        // Every control created with class "BUTTON" must have a command for code 0, as a click
        // sends.
        EXPECT_NE(findCommand(e, idOf(c.id), 0), nullptr) << c.text;
      }
    }
    for (const Menu& m : menuBar(e)) {
      // The same holds for every menu item in both editions.
      for (const MenuItem& item : m.items) EXPECT_NE(findCommand(e, item.id, 0), nullptr) << item.text;
    }
  }
}

TEST(CommandTable, HelpButtonShowsQuickHelpOnlyInTheStandardEdition) {
  AppHarness standard;
  findCommand(Edition::standard, 14, 0)->run(standard.app);
  ASSERT_EQ(standard.port.notices().size(), 1u);
  // rfind with start position 0 can only match at the start, so this checks that the notice begins
  // with the quick help's heading.
  EXPECT_EQ(standard.port.notices()[0].rfind("Skyrill \u2014 Global EME Intelligence", 0), 0u);

  AppHarness limited(Edition::x1zd);
  // In x1zd, id 14 runs a different function, and standard's quick help moves to id 46.
  EXPECT_NE(findCommand(Edition::x1zd, 14, 0)->run, findCommand(Edition::standard, 14, 0)->run);
  EXPECT_EQ(findCommand(Edition::x1zd, 46, 0)->run, findCommand(Edition::standard, 14, 0)->run);
}

TEST(CommandTable, ViewCommandsShowTheirViews) {
  struct Case {
    int id;
    const char* view;
  } cases[] = {{40, "Worldwide directory / DX targets"}, {41, "Historical EME stations"},
               {42, "Band audit summary"}, {43, "Last import review"}, {53, "Manage imported directory files"}};
  for (const Case& c : cases) {
    AppHarness h;
    // Selecting status index 3 first shows that each view command resets the log status selector
    // to 0 ("All").
    h.port.selections[Control::logStatus] = 3;
    findCommand(Edition::standard, c.id, 0)->run(h.app);
    ASSERT_FALSE(h.port.tables.empty()) << c.id;
    EXPECT_EQ(h.port.tables.back().view, c.view);
    EXPECT_EQ(h.port.selections[Control::logStatus], 0);
  }
}

// The window on a screen smaller than its specified sizes: what fits stays as specified.
TEST(MainWindow, MinimumTrackSizeNeverExceedsTheWorkArea) {
  struct Case {
    int dpi;
    ScreenRect work;
    PixelSize expected;
  } cases[] = {
      {96, {0, 0, 1280, 1024}, {900, 560}},
      {144, {0, 0, 1920, 1200}, {1350, 840}},
      {144, {0, 0, 1280, 1024}, {1280, 840}},   // too wide: the work area's width
      {144, {0, 30, 1280, 800}, {1280, 770}},   // a task bar on top takes its height
      {192, {-1280, 0, 0, 1024}, {1280, 1024}},  // a monitor left of the primary one
      {144, {}, {1350, 840}},                    // unknown work area
  };
  for (const Case& c : cases) {
    // The minimum track size is 900 x 560 units scaled by DPI, cut to the work area's width and
    // height: 560 at 144 DPI is 840, and a 30-pixel bar on top leaves 800 - 30 = 770; at 192 DPI
    // both 1800 and 1120 are cut to 1280 x 1024. An empty work area leaves the scaled size
    // unchanged.
    EXPECT_EQ(minTrackPixels(c.dpi, c.work), c.expected) << c.dpi << " DPI on " << c.work.width() << "x" << c.work.height();
  }
}

TEST(MainWindow, TheOpeningWindowIsMovedAndShrunkIntoTheWorkArea) {
  const ScreenRect work{0, 0, 1280, 1024};
  struct Case {
    const char* name;
    ScreenRect window, work, expected;
  } cases[] = {
      {"fits: unchanged", {26, 26, 1006, 726}, work, {26, 26, 1006, 726}},
      {"144 DPI on 1280 x 1024", {26, 26, 1496, 1076}, work, {0, 0, 1280, 1024}},
      {"too far right: moved left", {600, 100, 1580, 800}, work, {300, 100, 1280, 800}},
      {"above and left of the area", {-50, -20, 930, 680}, {0, 40, 1280, 1024}, {0, 40, 980, 740}},
      {"second monitor", {-1200, 10, -220, 710}, {-1280, 0, 0, 1024}, {-1200, 10, -220, 710}},
      {"unknown work area", {26, 26, 1496, 1076}, {}, {26, 26, 1496, 1076}},
  };
  // A window that fits is kept; one too big is shrunk to the work area at its corner; one
  // overhanging on the right is moved back by 1580 - 1280 = 300; one above and left is moved to
  // (0, 40) keeping its 980 x 700; an empty work area changes nothing.
  for (const Case& c : cases) EXPECT_EQ(fitInto(c.window, c.work), c.expected) << c.name;
}

TEST(MenuBar, SixMenusInOrder) {
  std::vector<std::string> titles;
  for (const Menu& m : menuBar(Edition::standard)) titles.emplace_back(m.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Logbooks", "&Directory", "&View", "&Operating Events", "&Help"}));
  std::vector<int> file;
  for (const MenuItem& item : menuBar(Edition::standard)[0].items) file.push_back(item.id);
  // File menu items in display order, the window-closing id 32 last.
  EXPECT_EQ(file, (std::vector<int>{6, 48, 9, 31, 32}));
  EXPECT_EQ(menuBar(Edition::standard)[1].items[0].text, "Import station log (ADIF)...");
}

TEST(MenuBar, SkimItemLastInTheX1zdDirectoryMenu) {
  const Menu& standard = menuBar(Edition::standard)[2];
  const Menu& limited = menuBar(Edition::x1zd)[2];
  EXPECT_EQ(standard.items.back().id, 13);
  EXPECT_EQ(standard.items.back().text, "Find New Initials");
  // The x1zd Directory menu is standard's plus one final item, id 14, which no standard menu uses.
  ASSERT_EQ(limited.items.size(), standard.items.size() + 1);
  EXPECT_EQ(limited.items.back().id, 14);
  EXPECT_EQ(limited.items.back().text, "SKIM TXT...");
  for (const Menu& m : menuBar(Edition::standard)) {
    for (const MenuItem& item : m.items) EXPECT_NE(item.id, 14) << item.text;
  }
}

TEST(MenuBar, ItemIdsAreUniqueAcrossTheBar) {
  for (Edition e : kEditions) {
    std::set<int> ids;
    size_t count = 0;
    for (const Menu& m : menuBar(e)) {
      for (const MenuItem& item : m.items) {
        ids.insert(item.id);
        ++count;
      }
    }
    // Set size equals item count only if no id appears twice anywhere across one edition's menu
    // bar.
    EXPECT_EQ(ids.size(), count) << editionName(e);
  }
}

}  // namespace
}  // namespace sky
