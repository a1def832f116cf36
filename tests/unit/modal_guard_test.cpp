// The ADIF monitor's timer keeps ticking while a message box or dialog runs its own message loop.
// A pass that ran there could commit records between an import's preview and its confirmation.
#include <gtest/gtest.h>

#include "adif_text.h"
#include "app/commands.h"
#include "app/import_command.h"
#include "app/monitor.h"
#include "app_harness.h"

namespace sky {
namespace {

using namespace testing;

TEST(ModalGuard, EveryModalPortCallCountsWhileItIsOpen) {
  AppHarness h;
  std::vector<int> depths;
  h.port.duringModal = [&] { depths.push_back(h.app.modalDepth); };
  h.port.answer(box::no);
  h.port.choose("");
  h.port.chooseScope(std::nullopt);

  h.app.notice("note");
  (void)h.app.ask("question?");
  h.app.fail("broken");
  (void)h.app.pick(PickMode::open, "adi");
  (void)h.app.selectScope(false);

  EXPECT_EQ(depths, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(h.app.modalDepth, 0);
}

TEST(ModalGuard, MonitorTickInsideAnImportConfirmationCommitsNothing) {
  AppHarness h;
  h.station("Q1ABC");
  std::string live = h.dir.file("live.adi");
  std::string first = std::string(kAdifHeader) + emeQso("Q2XY");
  ASSERT_FALSE(writeNewFile(live, first));
  h.port.choose(live);
  h.port.answer(box::yes);
  watchStart(h.app);
  ASSERT_EQ(h.app.current.QSOs.size(), 1u);

  // The logger appends a record to the monitored file; then the operator imports another log.
  ASSERT_FALSE(platform::removeFile(live));
  ASSERT_FALSE(writeNewFile(live, first + emeQso("Q5EF")));
  std::string other = h.dir.file("other.adi");
  ASSERT_FALSE(writeNewFile(other, std::string(kAdifHeader) + emeQso("Q3AB")));

  size_t qsosDuringBox = 0;
  h.port.duringModal = [&] {
    watchTick(h.app);  // the timer message arriving inside the box's message loop
    qsosDuringBox = h.app.current.QSOs.size();
  };
  h.port.choose(other);
  h.port.answer(box::yes);
  importFile(h.app, false);
  h.port.duringModal = nullptr;

  EXPECT_EQ(qsosDuringBox, 1u);  // nothing committed while the preview waited for its answer
  ASSERT_EQ(h.app.current.QSOs.size(), 2u);
  EXPECT_EQ(h.app.current.QSOs[1].Call, "Q3AB");

  // The next tick after the box has closed picks up the monitored file's new record.
  watchTick(h.app);
  ASSERT_EQ(h.app.current.QSOs.size(), 3u);
  EXPECT_EQ(h.app.current.QSOs[2].Call, "Q5EF");
}

TEST(ModalGuard, DepthIsRestoredWhenTheDialogThrows) {
  AppHarness h;
  h.port.duringModal = [] { throw std::runtime_error("dialog failed"); };
  EXPECT_THROW(h.app.notice("x"), std::runtime_error);
  EXPECT_EQ(h.app.modalDepth, 0);
}

}  // namespace
}  // namespace sky
