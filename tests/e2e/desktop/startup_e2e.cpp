// Start-up of the real program: the diagnostics log, safe start, the single-instance lock per edition.
#include <regex>

#include "skyrill.h"

namespace e2e {
namespace {

// Keeps the stage text of each stamped line in order and drops lines without a stamp.
std::vector<std::string> stages(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& line : log) {
    if (auto s = stageOf(line)) out.push_back(*s);
  }
  return out;
}

// The expected launch line, e.g. on a 64-bit build firstLine("standard", true) gives "Launch
// <kVersion> standard amd64 safe-start=true".
std::string firstLine(const std::string& edition, bool safe) {
  return "Launch " + std::string(kVersion) + " " + edition + " " + buildArchitecture() +
         " safe-start=" + (safe ? "true" : "false");
}

// The stages both a normal and a safe start write, in order, between the launch line and their
// last stages.
const std::vector<std::string> kWindowStages = {
    "Load Windows system libraries", "Acquire single-instance lock", "Initialize DPI and theme",
    "Initialize window class",       "Create main window",           "Create native controls",
    "Create native results table",   "Create menus and initial layout", "Show main window",
    "Enter Windows message loop",    "Render initial empty workspace"};

// Takes the first list by value so calls nest: with(with({launch}, kWindowStages), tail).
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The button type sits in the low four style bits; the other bits hold unrelated flags.
bool ownerDrawn(HWND w) { return (style(w) & 0xF) == BS_OWNERDRAW; }

TEST(Startup, NormalStartWritesANewLogWithEveryStageInOrder) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder = CaseFolder::user();  // its screenshot is in the guide
  Skyrill app(b, folder);
  app.waitReady();
  auto log = app.logLines();
  ASSERT_FALSE(log.empty());
  // The name is what follows the folder and its separator, hence the extra 1.
  std::string name = narrow(app.logPath().substr(app.diagnosticsFolder().size() + 1));
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(Skyrill-standard-\d+\.log)"))) << name;
  // Every line is a stage line with a UTC stamp whose fraction has no trailing zero.
  for (const auto& line : log) EXPECT_TRUE(stageOf(line).has_value()) << line;
  auto s = stages(log);
  // A normal start adds the profile check before its ready stage; the whole sequence must match in
  // order.
  EXPECT_EQ(s, with(with({firstLine("standard", false)}, kWindowStages), {"Check saved profile", "Normal start ready"}));
  screenshot(app.main(), "main-empty", programCaption(b));
  EXPECT_EQ(app.close(), std::optional<DWORD>(0));  // nothing unsaved: closes without a question
  // Taken now: once a second log exists, the first start's "new log" could be either file.
  std::wstring firstLog = app.logPath();

  // A second start writes a second file; the first stays.
  Skyrill again(b, folder);
  // Same case folder, so the second log lands next to the first.
  again.waitReady();
  EXPECT_NE(again.logPath(), firstLog);
  EXPECT_TRUE(exists(firstLog));
  // Exactly two logs: one per start, none overwritten.
  EXPECT_EQ(listFiles(app.diagnosticsFolder(), L"Skyrill-standard-*.log").size(), 2u);
}

TEST(Startup, SafeStartInAnyLetterCaseSkipsProfileAndTheme) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder = CaseFolder::user();
  // The profile exists, so the case shows safe start ignores it rather than finding nothing.
  installProfile(folder, "standard", demoSnapshot());  // present, and not loaded in safe start
  Skyrill app(b, folder, {L"--SAFE-START"});
  app.waitReady();
  auto s = stages(app.logLines());
  EXPECT_EQ(s, with(with({firstLine("standard", true)}, kWindowStages), {"Safe start ready"}));
  EXPECT_EQ(app.summary(),
            "Safe start: no automatic database load; open a snapshot manually. Standard Windows colors are active.");
  EXPECT_EQ(app.textOf(Control::station), L"");
  for (HWND c : children(app.main())) {
    // Class names are compared without regard to case; no Button child may carry the theme's
    // owner-drawn type.
    if (_wcsicmp(className(c).c_str(), L"Button") == 0) {
      EXPECT_FALSE(ownerDrawn(c)) << controlId(c);
    }
  }
  screenshot(app.main(), "safe-start", programCaption(b, false));
}

TEST(Startup, MixedCaseSafeStartArgument) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("startup-safe-mixed");
  // The flag is neither first nor in one letter case, and the launch line must still report
  // safe-start=true.
  Skyrill app(b, folder, {L"--other", L"--Safe-Start"});
  app.waitReady();
  auto log = app.logLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(stageOf(log[0]), firstLine("standard", true));
}

TEST(Startup, SecondStartOfAnEditionReportsTheLockAndLeavesTheFirstRunning) {
  Build standard = build("standard");
  SKYRILL_REQUIRE(standard.exe, "Skyrill.exe (standard)");
  CaseFolder folder = CaseFolder::user();
  Skyrill first(standard, folder);
  first.waitReady();

  Skyrill second(standard, folder);
  // The second start shows its box without reaching the ready stage, so waitBox is used instead of
  // waitReady.
  Box box = waitBox(second.pid());
  std::string message = narrow(box.message);
  const std::string head = "Skyrill is already running or could not obtain its workspace lock: ";
  const std::string tail = ". Close the existing instance first.\n\nStartup stage: Acquire single-instance lock\n"
                           "Diagnostic file: ";
  // rfind from position 0 returns 0 only when the message starts with head.
  EXPECT_EQ(message.rfind(head, 0), 0u) << message;
  size_t at = message.find(tail);
  ASSERT_NE(at, std::string::npos) << message;
  // What follows the tail is the diagnostic file's path, which must be the log this second start
  // wrote.
  std::wstring named = wide(message.substr(at + tail.size()));
  EXPECT_EQ(named, second.logPath());
  EXPECT_EQ(box.title, L"Skyrill");
  auto log = second.logLines();
  ASSERT_FALSE(log.empty());
  // The failure line repeats the box's reason, so both texts are checked against the same words.
  EXPECT_EQ(stageOf(log.back()), "FAILED at Acquire single-instance lock: " + message.substr(0, at) +
                                     ". Close the existing instance first.");
  answer(box, IDOK);
  // A lock failure still ends with exit code 0 once the box is closed.
  EXPECT_EQ(second.program().waitExit(), std::optional<DWORD>(0));
  // The first instance must still be running, shown and enabled.
  EXPECT_TRUE(first.program().running());
  EXPECT_TRUE(visible(first.main()));
  EXPECT_TRUE(enabled(first.main()));

  // The other edition has a lock of its own.
  Build x1zd = build("x1zd");
  SKYRILL_REQUIRE(x1zd.exe, "Skyrill.exe (x1zd)");
  // Same case folder as the running standard instance; this start must not meet the lock.
  Skyrill other(x1zd, folder);
  other.waitReady();
  EXPECT_EQ(text(other.main()), L"Skyrill by Halvorn | X1ZD Limited Edition | " + wide(kVersion));
  EXPECT_EQ(other.textOf(Control::station), L"X1ZD");
  // A nonzero ES_READONLY bit means the callsign box cannot be edited.
  EXPECT_NE(style(other.control(Control::station)) & ES_READONLY, 0);
  EXPECT_EQ(other.textOf(Control::helpOrSkim), L"SKIM");
  auto views = comboItems(other.control(Control::view));
  ASSERT_FALSE(views.empty());
  EXPECT_EQ(views.back(), L"SKIM results");
  auto otherLog = other.logLines();
  ASSERT_FALSE(otherLog.empty());
  EXPECT_EQ(stageOf(otherLog[0]), firstLine("x1zd", false));
  EXPECT_TRUE(std::regex_match(narrow(other.logPath().substr(other.diagnosticsFolder().size() + 1)),
                               std::regex(R"(Skyrill-x1zd-\d+\.log)")));
  screenshot(other.main(), "x1zd", programCaption(x1zd));
  EXPECT_EQ(other.close(), std::optional<DWORD>(0));
  // The first instance is closed last, after the other edition has run alongside it.
  EXPECT_EQ(first.close(), std::optional<DWORD>(0));
}

// A local profile of 64 MiB of empty records needs more than the 32-bit program can hold once they
// are decoded: one box with the program's own sentence, then the program runs with a new workspace.
TEST(Startup, AProfileTooLargeForMemoryIsReportedOnceAndTheProgramRuns) {
  // A 64-bit build holds the decoded records, so the case is skipped there.
  if (sizeof(void*) != 4) GTEST_SKIP() << "only the 32-bit program meets this limit at this size";
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("startup-too-large");
  // 64 MiB over the 3 bytes each ",{}" takes: 67108864 / 3 = 22369621 records, a file of about 64
  // MiB.
  const size_t records = 64 * 1024 * 1024 / 3;
  std::string text = "{\"QSOs\":[";
  text.reserve(records * 3 + 32);
  // The first record has no leading comma.
  for (size_t i = 0; i < records; ++i) text += i ? ",{}" : "{}";
  text += "],\"Evidence\":[]}";
  const std::wstring snapshot = join(folder.root, L"empty-records.json");
  writeFile(snapshot, text);
  installProfile(folder, "standard", snapshot);

  Skyrill app(b, folder);
  // The memory box comes before start-up ends, and waitReady answers only the edition's offers, so
  // it is closed here first.
  Box box = waitBox(app.pid());
  EXPECT_EQ(narrow(box.message), "Not enough memory to complete the operation");
  answer(box, IDOK);
  app.waitReady();
  auto s = stages(app.logLines());
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back(), "Normal start ready");
  // The failure is reported once: no second box follows.
  EXPECT_FALSE(currentBox(app.pid()).has_value());
  EXPECT_TRUE(enabled(app.main()));
  EXPECT_EQ(app.close(), std::optional<DWORD>(0));  // a new workspace: nothing unsaved, no question
}

}  // namespace
}  // namespace e2e
