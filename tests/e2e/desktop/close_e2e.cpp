// Closing the real program: the unsaved-changes question on the window's close and on File > Exit, and
// contained failures of the test-hook build (a throwing command, a throwing start-up load).
#include <algorithm>

#include "skyrill.h"

namespace e2e {
namespace {

// The exact question the program shows on both closing paths; every comparison narrows the box
// message to UTF-8 before matching it.
const std::string kExitQuestion = "Exit without saving new in-memory imports?";

// Installs the demo snapshot so there are QSOs. It makes one unsaved change, tries both closing
// paths with No, then closes with Yes.
TEST(Closing, UnsavedChangesAskBeforeTheWindowClosesAndNoKeepsIt) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("close-unsaved");
  installProfile(folder, "standard", demoSnapshot());
  Skyrill app(b, folder);
  app.waitReady();

  // A change the program counts as unsaved: the propagation review of a QSO, answered Yes.
  selectCombo(app.control(Control::band), 3);
  // sendCommand returns only after the program has handled the command, so the results list is
  // filled when it is read. Band item 3 is 144 MHz.
  sendCommand(app.main(), command::stationLog);
  HWND list = app.control(Control::results);
  // ASSERT stops the test here, so selectRow never runs on an empty list.
  ASSERT_GT(itemCount(list), 0);
  selectRow(list, 0);
  click(app.control(Control::reviewPropagation));
  Box review = waitBox(app.pid(), app.main());
  EXPECT_TRUE(review.has(IDYES) && review.has(IDNO) && review.has(IDCANCEL));
  answer(review, IDYES);

  // A label for SCOPED_TRACE and a lambda without captures, which converts to the plain function
  // pointer `ask`.
  struct CloseCase {
    const char* how;
    void (*ask)(HWND);
  };
  const CloseCase table[] = {
      {"the window's close", [](HWND main) { postTo(main, WM_CLOSE); }},
      {"File > Exit", [](HWND main) { postCommand(main, command::exitProgram); }},
  };
  // After No the program must still run and its window stay visible. The modal box disables the
  // main window, so the window is polled until it is enabled again.
  for (const auto& c : table) {
    SCOPED_TRACE(c.how);
    c.ask(app.main());
    Box box = waitBox(app.pid(), app.main());
    EXPECT_EQ(narrow(box.message), kExitQuestion);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    answer(box, IDNO);
    EXPECT_TRUE(app.program().running());
    EXPECT_TRUE(IsWindow(app.main()) && visible(app.main()));
    EXPECT_TRUE(waitUntil([&] { return enabled(app.main()); }));
  }
  // Yes closes it.
  postCommand(app.main(), command::exitProgram);
  Box box = waitBox(app.pid(), app.main());
  EXPECT_EQ(narrow(box.message), kExitQuestion);
  answer(box, IDYES);
  // waitExit yields nothing while the program still runs after kWait, so this also fails when Yes
  // does not end the program.
  EXPECT_EQ(app.program().waitExit(), std::optional<DWORD>(0));
}

// Both editions' test-hook builds; an edition whose build is missing is left out (both missing: skipped).
std::vector<Build> hookBuilds() {
  std::vector<Build> out;
  // build(edition, true) asks for the test-hook build; an empty exe path marks it missing.
  for (const char* edition : {"standard", "x1zd"}) {
    Build b = build(edition, true);
    if (!b.exe.empty()) out.push_back(b);
  }
  return out;
}

TEST(ContainedFailures, ACommandThatThrowsLeavesTheWindowOpenAndIsLogged) {
  auto builds = hookBuilds();
  if (builds.empty()) {
    GTEST_SKIP() << "no test-hook build of Skyrill.exe";
  }
  for (const Build& b : builds) {
    SCOPED_TRACE(b.edition);
    CaseFolder folder("fail-command-" + b.edition);
    // The environment entry "command:<id>" makes the hook build throw while handling that command
    // id, here the Refresh button's.
    Skyrill app(b, folder, {}, {{L"SKYRILL_TEST_THROW", L"command:" + std::to_wstring(command::refresh)}});
    app.waitReady();
    click(app.control(Control::refresh));
    Box box = waitBox(app.pid(), app.main());
    EXPECT_EQ(narrow(box.message),
              "Unexpected Windows operation failure: Injected test failure. Review the diagnostic log before "
              "continuing.");
    EXPECT_EQ(box.title, L"Skyrill");
    EXPECT_EQ(app.summary(), kFailedSummary);
    answer(box, IDOK);
    EXPECT_TRUE(app.program().running());
    EXPECT_TRUE(waitUntil([&] { return enabled(app.main()); }));

    auto log = app.logLines();
    // 0x111 is WM_COMMAND; this line opens the log block written for the failed callback.
    auto block = std::find(log.begin(), log.end(), "Callback message 0x111");
    ASSERT_NE(block, log.end()) << "no callback block in the log";
    // The first stage line at or after the block start. A distance over one means at least one
    // trace line lies between them.
    auto stage = std::find_if(block, log.end(), [](const std::string& l) { return stageOf(l).has_value(); });
    ASSERT_NE(stage, log.end());
    EXPECT_GT(stage - block, 1) << "the block carries a trace";
    EXPECT_EQ(stageOf(*stage), "Operation failed in window callback");
    EXPECT_EQ(app.close(), std::optional<DWORD>(0));
  }
}

TEST(ContainedFailures, AStartupLoadThatThrowsEndsTheProgramWithTheStartupBox) {
  auto builds = hookBuilds();
  if (builds.empty()) {
    GTEST_SKIP() << "no test-hook build of Skyrill.exe";
  }
  for (const Build& b : builds) {
    SCOPED_TRACE(b.edition);
    CaseFolder folder("fail-startup-" + b.edition);
    Skyrill app(b, folder, {}, {{L"SKYRILL_TEST_THROW", L"startup"}});
    // No owner is given because start-up failed and there may be no main window.
    Box box = waitBox(app.pid());
    std::string message = narrow(box.message);
    // rfind(prefix, 0) == 0 is a starts-with test.
    EXPECT_EQ(message.rfind("Injected test failure\n\nStartup stage: ", 0), 0u) << message;
    std::string file = "\nDiagnostic file: " + narrow(app.logPath());
    // When the message is shorter than the suffix, it compares "" with the suffix, so the check
    // fails instead of substr throwing.
    EXPECT_EQ(message.size() >= file.size() ? message.substr(message.size() - file.size()) : "", file) << message;
    EXPECT_EQ(box.title, L"Skyrill");
    answer(box, IDOK);
    EXPECT_EQ(app.program().waitExit(), std::optional<DWORD>(0));
    bool failed = false;
    // Passes if any stage line starts with "FAILED at " and contains ": Injected test failure".
    for (const auto& line : app.logLines()) {
      auto s = stageOf(line);
      if (s && s->rfind("FAILED at ", 0) == 0 && s->find(": Injected test failure") != std::string::npos) {
        failed = true;
      }
    }
    EXPECT_TRUE(failed) << "no failure line in the log";
  }
}

}  // namespace
}  // namespace e2e
