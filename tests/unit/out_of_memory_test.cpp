// Running out of memory is reported as an error and leaves the workspace whole: every allocation
// of each operation is made to fail in turn (or every large one, as a memory limit does).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "adif_text.h"
#include "alloc_seam.h"
#include "app/directory_commands.h"
#include "app/import_command.h"
#include "app/monitor.h"
#include "app/profile.h"
#include "app/refresh.h"
#include "app/skim_command.h"
#include "base/memory.h"
#include "command_harness.h"
#include "platform/file.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using namespace testing;

using rawMap = std::map<std::string, std::string>;

// What an operation left: the stored workspace, the unsaved-changes flag and the error boxes.
struct State {
  rawMap raw;
  size_t qsos = 0, evidence = 0;
  bool unsaved = false;
  bool loaded = false;  // a snapshot path is shown as the loaded one
  bool operator==(const State&) const = default;
};

State stateOf(const App& app) {
  return {app.current.raw, app.current.QSOs.size(), app.current.Evidence.size(), app.unsaved, !app.loadedPath.empty()};
}

// Runs the operation once for every allocation it makes, with that allocation failing. Each run
// must end either as the operation ends without a failure, or with the workspace as it was and the
// out-of-memory sentence as its only error; `refreshAfter` allows a failed view refresh after a
// complete change. `check`, when given, is called after every run. Returns the number of
// allocations the operation makes.
int64_t sweep(const std::function<void(CommandHarness&)>& setUp, const std::function<void(App&)>& operation,
              bool refreshAfter = true, Edition edition = Edition::standard,
              const std::function<void(const App&)>& check = {}) {
  State before, done;
  {
    CommandHarness h(edition);
    setUp(h);
    before = stateOf(h.app);
    operation(h.app);
    EXPECT_TRUE(h.port.errors().empty()) << h.port.errors().front();
    done = stateOf(h.app);
  }
  for (int64_t n = 1; n < 200000; ++n) {
    CommandHarness h(edition);
    setUp(h);
    bool fired;
    {
      FailAllocation failing(n);
      operation(h.app);
      fired = failing.fired();
    }
    if (!fired) return n - 1;
    h.port.answers.clear();  // a run that stopped early leaves its questions unasked
    h.port.picks.clear();
    h.port.scopeScripts.clear();
    SCOPED_TRACE("allocation " + std::to_string(n));
    if (check) check(h.app);
    State after = stateOf(h.app);
    // Some failures are absorbed where an allocation only saves memory (shrink_to_fit): the
    // operation then ends as it does without one.
    if (h.port.errors().empty()) {
      EXPECT_EQ(after, done);
      continue;
    }
    EXPECT_EQ(h.port.errors(), std::vector<std::string>{kOutOfMemory});
    if (after == before) continue;
    EXPECT_TRUE(refreshAfter);
    EXPECT_EQ(after, done);  // all or nothing, and a change is never left unflagged
    if (::testing::Test::HasFailure()) return n;
  }
  ADD_FAILURE() << "the operation never ended without a failed allocation";
  return 0;
}

TEST(OutOfMemory, LoadingASnapshotFailsWithTheSentence) {
  TempDir dir;
  std::string path = dir.file("ws.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText(kOneQso)));
  int64_t n = 1, refused = 0;
  for (;; ++n) {
    Result<workspace> r;
    bool fired;
    {
      FailAllocation failing(n);
      r = loadWorkspace(path);
      fired = failing.fired();
    }
    if (!fired) break;
    if (r.ok()) continue;  // absorbed where an allocation only saves memory (shrink_to_fit)
    ASSERT_EQ(r.error.text(), kOutOfMemory) << "allocation " << n;
    ++refused;
  }
  EXPECT_GT(refused, 10);  // the seam did reach the load
  auto r = loadWorkspace(path);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.QSOs.size(), 1u);
}

// The records are read in the pass that checks the document, and their list is sized from a count
// taken before it; when that room cannot be had, a fault of the document itself is still what the
// operator reads, as when the whole document was checked before any record was read.
TEST(OutOfMemory, ASnapshotsOwnFaultComesBeforeRunningOutOfMemory) {
  std::string records;
  for (int i = 0; i < 2000; ++i) records += std::string(i ? "," : "") + "{\"Call\":\"Q" + std::to_string(i) + "\"}";
  struct Case {
    std::string doc, error;
  } cases[] = {
      {"{\"QSOs\":[" + records + "],\"Evidence\":[]}", kOutOfMemory},
      {"{\"QSOs\":[" + records + "],\"Evidence\":[],\"Watch\":[}",
       "invalid character '}' looking for beginning of value at offset " + std::to_string(records.size() + 34)},
      {"{\"QSOs\":[" + records + "]}", "Missing or invalid Evidence array"},
      // Commas enough for a list far beyond the limit, in a document that fails after its first element.
      {"{\"QSOs\":[{}," + std::string(50000, ',') + "],\"Evidence\":[]}",
       "invalid character ',' looking for beginning of value at offset 12"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string path = dir.file("ws" + std::to_string(&c - cases) + ".json");
    ASSERT_FALSE(writeNewFile(path, c.doc));
    Result<workspace> r;
    {
      LimitAllocations limit(300000);  // the document and the reading buffer fit; 2,000 records do not
      r = loadWorkspace(path);
    }
    EXPECT_EQ(r.error.text(), c.error);
  }
}

TEST(OutOfMemory, OpeningASnapshotKeepsTheWorkspaceOnFailure) {
  std::string path;
  EXPECT_GT(sweep(
                [&](CommandHarness& h) {
                  h.load(snapshotText("[]", "[]", "\"Q5ZZ\""));
                  path = h.write("other.json", snapshotText(kOneQso));
                },
                [&](App& app) { openProfile(app, path); }),
            0);
}

TEST(OutOfMemory, ImportsKeepTheWorkspaceOnFailure) {
  EXPECT_GT(sweep(
                [](CommandHarness& h) {
                  h.load(snapshotText(kOneQso));
                  h.station("q1abc");
                  h.port.choose(h.write("log.adi", std::string(kAdifHeader) + emeQso("Q2XY") + emeQso("Q3AB")));
                  h.port.answer(box::yes);
                },
                [](App& app) { importFile(app, false); }),
            0);
}

TEST(OutOfMemory, DirectoryImportsKeepTheWorkspaceOnFailure) {
  EXPECT_GT(sweep(
                [](CommandHarness& h) {
                  h.load(snapshotText(kOneQso));
                  h.station("q1abc");
                  h.selectBand("144");
                  h.port.choose(h.write("bands.txt", "# SKYRILL BAND LIST 1\r\nQ1ABC FN42\r\nQ2XY\r\n"));
                  h.port.answer(box::yes);
                },
                [](App& app) { importBandList(app); }),
            0);
  EXPECT_GT(sweep(
                [](CommandHarness& h) {
                  h.load(snapshotText(kOneQso));
                  h.port.choose(h.write("other.adi", std::string(kAdifHeader) + emeQso("Q7AB", "010203", "Q6XY")));
                  h.port.answer(box::yes);
                },
                [](App& app) { directoryImport(app, directoryKind::adif); }),
            0);
}

TEST(OutOfMemory, AViewRefreshFailsWithAnEmptyView) {
  EXPECT_GT(sweep(
                [](CommandHarness& h) {
                  h.load(snapshotText(kOneQso));
                  h.station("q1abc");
                  h.port.selections[Control::view] = 1;
                },
                [](App& app) { refreshDataset(app); }, false),
            0);
}

TEST(OutOfMemory, ASkimComparisonFailsWithTheSentenceAndKeepsTheScope) {
  const std::string heard = "Q1AW\r\nQ2BB\nQ3CC\n";
  auto march = parseScope("Selected UTC date", "", "2024-03-01");
  ASSERT_TRUE(march.ok());
  EXPECT_GT(sweep(
                [&](CommandHarness& h) {
                  h.load(snapshotText(kOneQso));
                  h.app.lastSkim = {"Q9OLD", "432", false};
                  h.port.chooseScope(scopeChoice{march.value, "144", false});
                  h.port.choose(h.write("heard.txt", heard));
                  h.port.answer(box::yes);
                },
                [](App& app) { doSkim(app); }, true, Edition::x1zd,
                [&](const App& app) {
                  // The comparison shown and the scope in force change together or not at all.
                  bool compared = app.lastSkim.Text == heard;
                  EXPECT_EQ(compared, app.currentScope == march.value);
                  if (!compared) {
                    EXPECT_EQ(app.lastSkim.Text, "Q9OLD");
                    EXPECT_EQ(app.lastSkim.Band, "432");
                  }
                }),
            0);
}

// The monitor never opens a dialog: a pass that runs out of memory says so on the status line, the
// monitor stays on, and the next tick adds what the failed pass did not.
TEST(OutOfMemory, AMonitorPassFailsOnTheStatusLineAndTheNextTickCatchesUp) {
  const std::string before = std::string(kAdifHeader) + emeQso("Q5EF");
  const std::string after = before + emeQso("Q3AB", "020304") + emeQso("Q4CD", "030405");
  const std::string failed = std::string("Monitor: ") + kOutOfMemory;
  const std::string caughtUp = "Monitor: 2 added, 1 duplicate, 0 rejected | live.adi";
  auto setUp = [&](CommandHarness& h) {
    h.load(snapshotText(kOneQso));
    h.station("Q1ABC");
    std::string path = h.write("live.adi", before);
    h.port.choose(path);
    h.port.answer(box::yes);
    watchStart(h.app);
    ASSERT_EQ(h.app.current.QSOs.size(), 2u);  // kOneQso's and Q5EF
    ASSERT_FALSE(platform::removeFile(path));
    h.write("live.adi", after);
  };
  State done;
  {
    CommandHarness h;
    setUp(h);
    watchTick(h.app);
    ASSERT_EQ(h.port.statusLines.back(), caughtUp);
    done = stateOf(h.app);
  }
  int refused = 0;
  for (int64_t n = 1;; ++n) {
    CommandHarness h;
    setUp(h);
    State start = stateOf(h.app);
    int64_t seenSize = h.app.watchSize;
    bool fired;
    {
      FailAllocation failing(n);
      watchTick(h.app);
      fired = failing.fired();
    }
    if (!fired) break;
    SCOPED_TRACE("allocation " + std::to_string(n));
    State left = stateOf(h.app);
    EXPECT_TRUE(h.app.watchOn);
    // A failed view refresh after a complete pass is the only box.
    if (!h.port.errors().empty()) {
      EXPECT_EQ(h.port.errors(), std::vector<std::string>{kOutOfMemory});
      EXPECT_EQ(left, done);
    }
    if (h.port.statusLines.back() == failed) {
      ++refused;
      // Either nothing was added and the file is read again, or all was and it is done with.
      if (left == start) {
        EXPECT_EQ(h.app.watchSize, seenSize);
      } else {
        EXPECT_EQ(left, done);
        EXPECT_EQ(h.app.watchSize, static_cast<int64_t>(after.size()));
      }
    } else if (h.port.errors().empty()) {
      EXPECT_EQ(h.port.statusLines.back(), caughtUp);  // absorbed (shrink_to_fit)
      EXPECT_EQ(left, done);
    }
    watchTick(h.app);
    EXPECT_EQ(stateOf(h.app), done);
    EXPECT_EQ(h.app.watchSize, static_cast<int64_t>(after.size()));
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(refused, 10);  // the seam did reach the pass
}

// A profile too large for memory, or with more records than a container can hold, is reported once;
// the program then runs with a new workspace, as it does with any other unreadable profile.
TEST(OutOfMemory, StartUpGoesOnWithANewWorkspaceWhenTheProfileDoesNotFit) {
  for (Refusal how : {Refusal::outOfMemory, Refusal::sizeLimit}) {
    SCOPED_TRACE(how == Refusal::sizeLimit ? "size limit" : "out of memory");
    AppHarness h;
    // One callsign larger than the memory allows for one block.
    std::string big = "[{\"Call\":\"" + std::string(200000, 'Q') + "\",\"Band\":\"144\",\"Day\":\"20240102\","
                      "\"UTC\":\"010203\",\"Mode\":\"JT65\",\"Prop\":\"EME\",\"Grid\":\"\",\"Station\":\"Q1ABC\"}]";
    ASSERT_FALSE(writeNewFile(profileOf(h), snapshotText(big)));
    {
      LimitAllocations limit(100000, how);
      startupProfile(h.app);
    }
    EXPECT_EQ(h.port.errors(), std::vector<std::string>{kOutOfMemory});
    EXPECT_EQ(h.app.loadedPath, "");
    EXPECT_TRUE(h.app.current.QSOs.empty());
    EXPECT_EQ(h.port.stages.back(), "Normal start ready");
    EXPECT_TRUE(h.app.startupComplete);
  }
}

// Open snapshot meets a container's size limit with the same sentence and keeps the workspace.
TEST(OutOfMemory, AContainersSizeLimitKeepsTheWorkspace) {
  CommandHarness h;
  h.load(snapshotText(kOneQso));
  h.station("q1abc");
  const State before = stateOf(h.app);
  std::string qsos = "[";
  for (int i = 0; i < 20000; ++i) qsos += i ? ",{}" : "{}";  // records that take more room decoded than stored
  const std::string many = h.write("many.json", snapshotText(qsos + "]"));
  {
    LimitAllocations limit(100000, Refusal::sizeLimit);
    openProfile(h.app, many);
  }
  EXPECT_EQ(h.port.errors(), (std::vector<std::string>{kOutOfMemory}));
  EXPECT_EQ(stateOf(h.app), before);
}

template <class T>
struct SmallLimit : std::allocator<T> {
  SmallLimit() = default;
  template <class U>
  SmallLimit(const SmallLimit<U>&) {}  // NOLINT: converting, as allocators are
  template <class U>
  struct rebind {
    using other = SmallLimit<U>;
  };
  std::size_t max_size() const noexcept { return 1000; }
};

// Every way a container refuses a size reads as running out of memory; other failures pass.
TEST(OutOfMemory, ContainerLimitsReadAsOutOfMemory) {
  using SmallVector = std::vector<int, SmallLimit<int>>;
  using SmallString = std::basic_string<char, std::char_traits<char>, SmallLimit<char>>;
  const std::pair<const char*, std::function<void()>> refusals[] = {
      {"no memory", [] { throw std::bad_alloc(); }},
      {"vector::reserve", [] { SmallVector v; v.reserve(v.max_size() + 1); }},
      {"vector::resize", [] { SmallVector v; v.resize(v.max_size() + 1); }},
      {"string::append", [] { SmallString s; s.append(s.max_size() + 1, 'x'); }},
      {"reserveCounted", [] { SmallVector v; reserveCounted(v, v.max_size() + 1); }},
  };
  for (const auto& [name, work] : refusals) {
    Error e = memoryGuard(work);
    EXPECT_EQ(e.text(), kOutOfMemory) << name;
    try {
      work();
      ADD_FAILURE() << name << " did not fail";
    } catch (const std::exception& x) {
      EXPECT_STREQ(failureText(x), kOutOfMemory) << name << ": " << x.what();
    }
  }
  SmallVector fits;
  reserveCounted(fits, fits.max_size());
  EXPECT_EQ(fits.capacity(), fits.max_size());
  EXPECT_THROW(memoryGuard([] { throw std::runtime_error("Injected test failure"); }), std::runtime_error);
  EXPECT_STREQ(failureText(std::runtime_error("Injected test failure")), "Injected test failure");
}

}  // namespace
}  // namespace sky
