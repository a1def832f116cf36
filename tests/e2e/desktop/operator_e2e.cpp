// What an operator of a Windows program expects beyond the controls themselves, tried with real keys and
// a real pointer in both editions: the shortcut keys and Enter, the wait cursor and progress text while a
// large snapshot opens, buttons that answer the pointer, and the sort direction shown in the header.
#include "skyrill.h"

#include <commctrl.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace e2e {
namespace {

constexpr const char* kEditions[] = {"standard", "x1zd"};
constexpr int kSortUp = HDF_SORTUP, kSortDown = HDF_SORTDOWN, kBitmap = HDF_BITMAP | HDF_BITMAP_ON_RIGHT;

struct Faces {
  COLORREF normal, hot, pressed;
};
// Palette colours 5, 6 and 7 (0xRRGGBB) as the screen reports them.
COLORREF rgb(DWORD c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
Faces facesOf(const std::string& edition) {
  if (edition == "x1zd") return {rgb(0x284433), rgb(0x345640), rgb(0x1B3425)};
  return {rgb(0x213C56), rgb(0x2A4E69), rgb(0x172F46)};
}

COLORREF screenPixel(POINT p) {
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Inside the border, clear of the caption and of a focus rectangle.
POINT facePoint(HWND button) {
  Rect r = windowRect(button);
  return {r.left + 1, r.top + 1};
}
POINT middle(HWND w) {
  Rect r = windowRect(w);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A started program with the demonstration workspace as its local profile.
struct Demo {
  explicit Demo(const char* edition, const std::string& name)
      : build(e2e::build(edition)), folder(name + "-" + edition) {
    installProfile(folder, edition, demoSnapshot());
    app = std::make_unique<Skyrill>(build, folder);
    app->waitReady();
  }
  Build build;
  CaseFolder folder;
  std::unique_ptr<Skyrill> app;
  HWND main() const { return app->main(); }
  HWND control(Control id) const { return app->control(id); }
  int rows() const { return itemCount(control(Control::results)); }
  // Typing into a text box empties the table (as specified): the state every Enter below starts from.
  // The box is emptied first, so that what it holds afterwards is `s`.
  void typeInto(Control id, const std::wstring& s) {
    setText(control(id), L"");
    typeChars(control(id), s);
    ASSERT_TRUE(waitUntil([&] { return rows() == 0 && !enabled(control(Control::exportView)); })) << "typing kept the table";
  }
  bool focusIs(Control id) const {
    return waitUntil([&] { return focusOf(main()) == control(id); }, 5s);
  }
  bool shown() const {
    return waitUntil([&] { return rows() > 0 && enabled(control(Control::exportView)); });
  }
};

// The file dialog that a key opened: its file-name box holds the proposed name (save) or nothing (open).
std::wstring proposedName(HWND dialog) { return text(findDescendant(dialog, 0x47c, L"Edit")); }
// Cancels the dialog and waits until the main window takes keys again.
void cancelDialog(HWND dialog, HWND main) {
  postTo(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog) && enabled(main); }));
}

// A control's text as the system keeps it, read without a message: it can be read while the program is
// busy (a sent WM_GETTEXT would wait for the work to end).
std::wstring storedText(HWND w) {
  wchar_t buffer[512] = {};
  GetWindowTextW(w, buffer, 512);
  return buffer;
}

TEST(Operator, ShortcutKeysAndEnterInBothEditions) {
  for (const char* edition : kEditions) {
    SCOPED_TRACE(edition);
    SKYRILL_REQUIRE(build(edition).exe, "Skyrill.exe (" << edition << ")");
    Demo d(edition, "operator-keys");
    ASSERT_TRUE(d.shown()) << "the demonstration workspace opens on a table";

    // Ctrl+F: to "Call / grid"; typing empties the table; Enter shows it again, filtered.
    typeKey(d.main(), 'F', true);
    ASSERT_TRUE(d.focusIs(Control::search));
    d.typeInto(Control::search, L"Q");
    std::string emptied = d.app->summary();
    typeKey(d.main(), VK_RETURN);
    EXPECT_TRUE(d.shown()) << "Enter in Call / grid did not refresh";
    EXPECT_NE(d.app->summary(), emptied);
    EXPECT_EQ(d.app->textOf(Control::search), L"Q") << "Enter typed into the box";

    // F5 refreshes from wherever the focus is.
    d.typeInto(Control::search, L"Q9");
    typeKey(d.main(), VK_F5);
    EXPECT_TRUE(d.shown()) << "F5 did not refresh";

    // Ctrl+L: to the station box (read-only in the x1zd edition); Enter there refreshes too.
    typeKey(d.main(), 'L', true);
    ASSERT_TRUE(d.focusIs(Control::station));
    setText(d.control(Control::search), L"");  // EN_CHANGE: the table empties
    ASSERT_TRUE(waitUntil([&] { return d.rows() == 0; }));
    typeKey(d.main(), VK_RETURN);
    EXPECT_TRUE(d.shown()) << "Enter in the station box did not refresh";

    // Enter on a focused button presses it: from the search box, Tab goes to the status box and on to
    // "Refresh view".
    typeKey(d.main(), 'F', true);
    ASSERT_TRUE(d.focusIs(Control::search));
    d.typeInto(Control::search, L"Q");
    typeKey(d.main(), VK_TAB);
    ASSERT_TRUE(d.focusIs(Control::logStatus));
    typeKey(d.main(), VK_TAB);
    ASSERT_TRUE(d.focusIs(Control::refresh));
    typeKey(d.main(), VK_RETURN);
    EXPECT_TRUE(d.shown()) << "Enter on Refresh view did not press it";

    // A greyed-out button's command stays unavailable through its key: with "Export view CSV"
    // disabled, Ctrl+E does nothing, and the Ctrl+O after it opens the open dialog (an export would
    // have opened its save dialog first, proposing Skyrill_snapshot.csv).
    d.typeInto(Control::search, L"Q");
    typeKey(d.main(), 'E', true);
    typeKey(d.main(), 'O', true);
    HWND dialog = waitFileDialog(d.app->pid());
    EXPECT_EQ(proposedName(dialog), L"") << "Ctrl+E exported while the button was disabled";
    screenshot(dialog, std::string("shortcut-open-") + edition);
    cancelDialog(dialog, d.main());

    // With a table shown, Ctrl+E opens the export's save dialog; Ctrl+S and Ctrl+I theirs.
    typeKey(d.main(), VK_F5);
    ASSERT_TRUE(d.shown()) << "foreground " << GetForegroundWindow() << " main " << d.main() << " focus "
                           << focusOf(d.main()) << " enabled " << enabled(d.main()) << " rows " << d.rows();
    struct Key {
      UINT key;
      const wchar_t* proposed;
    } keys[] = {{'E', L"Skyrill_snapshot.csv"}, {'S', L"Skyrill_snapshot.json"}, {'I', L""}};
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string("Ctrl+") + static_cast<char>(k.key));
      typeKey(d.main(), k.key, true);
      HWND file = waitFileDialog(d.app->pid());
      EXPECT_EQ(proposedName(file), k.proposed);
      cancelDialog(file, d.main());
    }

    // F1: the operating guide, which this build folder does not hold (the program says so).
    typeKey(d.main(), VK_F1);
    Box box = waitBox(d.app->pid(), d.main());
    EXPECT_EQ(narrow(box.message),
              "Open the supplied operating guide or data sources file from the distribution folder");
    answer(box, IDOK);
  }
}

// Opening a generated 64 MiB snapshot takes long enough to watch: the pointer changes shape (the wait
// cursor) and the status line names the file while it is read; afterwards the pointer is the one from
// before and the status line has the program's own "Loaded: ..." text. Cursor handles are the loading
// process's own, so the driver's IDC_WAIT cannot be compared with the program's: the shape is read as
// "not the pointer before, while the file is named, and the pointer before again afterwards".
TEST(Operator, LongWorkShowsTheWaitCursorAndWhatIsOpened) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  std::wstring tool = env(L"SKYRILL_E2E_SNAPSHOT");
  SKYRILL_REQUIRE(tool, "the snapshot generator skyrill_e2e_snapshot.exe");
  CaseFolder folder("operator-wait");
  std::wstring snapshot = join(folder.root, L"snapshot-64.json");
  DWORD code = 1;
  std::string out = runCapture(tool, {snapshot, L"64"}, code);
  ASSERT_EQ(code, 0u) << out;

  Skyrill app(b, folder);
  app.waitReady();
  HWND main = app.main();
  movePointer(middle(app.control(Control::results)));
  typeKey(main, 'O', true);
  HWND dialog = waitFileDialog(app.pid());
  fillFileDialog(dialog, snapshot);
  Box question = waitBox(app.pid(), main);
  ASSERT_EQ(narrow(question.message).rfind("Open this saved database read-only?", 0), 0u);
  HCURSOR before = shownCursor();
  answer(question, IDYES);

  bool sawText = false, sawWait = false, waitWithText = false;
  std::wstring line;
  std::set<HCURSOR> seen;
  waitUntil([&] {
    line = storedText(app.control(Control::statusLine));
    HCURSOR now = shownCursor();
    seen.insert(now);
    const bool opening = line == L"Opening snapshot-64.json...";
    const bool waiting = now != before && now != nullptr;
    sawText |= opening;
    sawWait |= waiting;
    waitWithText |= opening && waiting;
    return line.rfind(L"Loaded: ", 0) == 0;
  }, 60s);
  EXPECT_TRUE(sawText) << "the status line never named the file";
  EXPECT_TRUE(sawWait) << "the pointer never changed shape; seen " << seen.size() << " shapes";
  EXPECT_TRUE(waitWithText);
  EXPECT_EQ(narrow(line), "Loaded: " + narrow(snapshot));
  EXPECT_TRUE(waitUntil([&] { return shownCursor() == before; }, 5s)) << "the wait cursor stayed";
  seen.erase(before);
  EXPECT_EQ(seen.size(), 1u) << "one shape while the file was read";
}

// The owner-drawn buttons answer the pointer: the hover face while it is over an enabled button, the
// normal face again when it leaves; a disabled button does not light up. The waits for a face allow
// for a busy machine: they end as soon as the face shows.
TEST(Operator, ButtonsLightUpUnderThePointer) {
  for (const char* edition : kEditions) {
    SCOPED_TRACE(edition);
    SKYRILL_REQUIRE(build(edition).exe, "Skyrill.exe (" << edition << ")");
    CaseFolder folder(std::string("operator-hover-") + edition);
    Skyrill app(build(edition), folder);
    app.waitReady();
    const Faces faces = facesOf(edition);
    HWND refresh = app.control(Control::refresh), exportButton = app.control(Control::exportView);
    SetForegroundWindow(app.main());
    movePointer(middle(app.control(Control::viewLabel)));
    ASSERT_TRUE(waitUntil([&] { return screenPixel(facePoint(refresh)) == faces.normal; }, 10s));

    movePointer(middle(refresh));
    EXPECT_TRUE(waitUntil([&] { return screenPixel(facePoint(refresh)) == faces.hot; }, 10s))
        << "face " << std::hex << screenPixel(facePoint(refresh));
    screenshot(app.main(), std::string("hover-") + edition, programCaption(build(edition)));
    // The hover follows the pointer to the next button.
    movePointer(middle(app.control(Control::details)));
    EXPECT_TRUE(waitUntil([&] { return screenPixel(facePoint(app.control(Control::details))) == faces.hot; }, 10s));
    EXPECT_TRUE(waitUntil([&] { return screenPixel(facePoint(refresh)) == faces.normal; }, 10s));
    // Leaving for a label: no button is hot.
    movePointer(middle(app.control(Control::viewLabel)));
    EXPECT_TRUE(waitUntil([&] { return screenPixel(facePoint(app.control(Control::details))) == faces.normal; }, 10s));

    // Typing in "Call / grid" empties the table and disables "Export view CSV": it keeps the normal face.
    typeChars(app.control(Control::search), L"Q");
    ASSERT_TRUE(waitUntil([&] { return !enabled(exportButton); }));
    movePointer(middle(exportButton));
    EXPECT_FALSE(waitUntil([&] { return screenPixel(facePoint(exportButton)) == faces.hot; }, 1s));
    EXPECT_EQ(screenPixel(facePoint(exportButton)), faces.normal);
    movePointer(middle(app.control(Control::viewLabel)));
  }
}

// A header click shows the sorted column and its direction in the header's format; the header texts stay;
// a rebuilt table shows no sort.
TEST(Operator, TheSortedColumnShowsItsDirection) {
  for (const char* edition : kEditions) {
    SCOPED_TRACE(edition);
    SKYRILL_REQUIRE(build(edition).exe, "Skyrill.exe (" << edition << ")");
    Demo d(edition, "operator-sort");
    sendCommand(d.main(), command::stationLog);
    ASSERT_TRUE(d.shown());
    HWND list = d.control(Control::results);
    std::vector<Column> before = columns(list);
    ASSERT_GE(before.size(), 2u);
    // Common controls before version 6 (what a program without a version 6 manifest loads on Windows)
    // ignore the sort flags: there the sorted column also carries an arrow bitmap right of its text.
    const unsigned commonControls = loadedModuleMajor(d.main(), L"comctl32.dll");
    ASSERT_GT(commonControls, 0u) << "Skyrill.exe has comctl32 loaded";
    const bool arrowBitmap = commonControls < 6;
    std::cout << "[ sort mark ] comctl32 " << commonControls << ".x: "
              << (arrowBitmap ? "sort flags and arrow bitmap" : "sort flags") << std::endl;
    using Mark = std::pair<int, bool>;  // the sort and bitmap format flags, and whether a bitmap is set
    auto marks = [&] {
      std::vector<Mark> out;
      for (size_t i = 0; i < before.size(); ++i) {
        const HeaderItem h = headerItem(list, static_cast<int>(i));
        out.emplace_back(h.format & (kSortUp | kSortDown | kBitmap), h.bitmap);
      }
      return out;
    };
    auto only = [&](size_t column, int mark) {
      std::vector<Mark> out(before.size(), Mark{0, false});
      if (mark) out[column] = arrowBitmap ? Mark{mark | kBitmap, true} : Mark{mark, false};
      return out;
    };
    EXPECT_EQ(marks(), only(0, 0)) << "built order: no mark";

    struct Click {
      int column;
      int mark;
      const char* shot;
    } clicks[] = {{0, kSortUp, nullptr}, {0, kSortDown, "-down"}, {1, kSortUp, ""}};
    for (const Click& c : clicks) {
      clickHeader(list, c.column);
      const std::vector<Mark> want = only(static_cast<size_t>(c.column), c.mark);
      waitUntil([&] { return marks() == want; }, 5s);
      EXPECT_EQ(marks(), want) << "after a click on column " << c.column;
      if (c.shot) screenshot(d.main(), std::string("sort-") + edition + c.shot, programCaption(d.build));
    }
    std::vector<Column> after = columns(list);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].text, before[i].text);

    typeKey(d.main(), VK_F5);  // a rebuilt table is in its built order
    waitUntil([&] { return marks() == only(0, 0); }, 5s);
    EXPECT_EQ(marks(), only(0, 0)) << "after F5";
  }
}

}  // namespace
}  // namespace e2e
