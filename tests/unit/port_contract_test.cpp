// What every shell port does alike, whether it drives real controls or stands in for them: the
// commands rely on it without knowing which port they talk to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fake_port.h"
#include "query/console_port.h"

namespace sky {
namespace {

struct PortMaker {
  const char* name;
  std::function<std::unique_ptr<ShellPort>()> make;
};

class PortContract : public ::testing::TestWithParam<PortMaker> {};

TEST_P(PortContract, SelectorsReadWhatWasSelectedAndMinusOneWhenNothingIs) {
  auto port = GetParam().make();
  for (Control id : {Control::band, Control::view, Control::logStatus}) {
    port->select(id, 2);
    EXPECT_EQ(port->selection(id), 2);
    port->select(id, -1);
    EXPECT_EQ(port->selection(id), -1) << static_cast<int>(id);
    port->select(id, 0);
    EXPECT_EQ(port->selection(id), 0);
  }
  // A control that is not a selector has nothing selected.
  EXPECT_EQ(port->selection(Control::station), -1);
  EXPECT_EQ(port->selection(Control::summary), -1);
}

TEST_P(PortContract, TextsReadBackAsSet) {
  auto port = GetParam().make();
  EXPECT_EQ(port->textOf(Control::search), "");  // never set
  port->set(Control::station, "Q1ABC");
  port->set(Control::search, "FN\xC3\xA9");
  EXPECT_EQ(port->textOf(Control::station), "Q1ABC");
  EXPECT_EQ(port->textOf(Control::search), "FN\xC3\xA9");
  port->set(Control::station, "");
  EXPECT_EQ(port->textOf(Control::station), "");
}

TEST_P(PortContract, NoRowIsSelectedBeforeATableIsShownAndAfterASort) {
  auto port = GetParam().make();
  EXPECT_EQ(port->selectedRow(), -1);
  tableData t;
  t.Headers = {"Call"};
  t.add({"Q1ABC"}, 0);
  port->showTable("Station QSO log", t);
  port->tableReordered(0, false);
  EXPECT_EQ(port->selectedRow(), -1);
  port->clearView();
  EXPECT_EQ(port->selectedRow(), -1);
}

TEST_P(PortContract, InformationBoxesAnswerOk) {
  auto port = GetParam().make();
  EXPECT_EQ(port->mb("Done", box::notice), box::ok);
  EXPECT_EQ(port->mb("Broken", box::error), box::ok);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortContract,
    ::testing::Values(PortMaker{"fake", [] { return std::make_unique<testing::FakePort>(); }},
                      PortMaker{"console", [] { return std::make_unique<query::ConsolePort>(); }}),
    [](const ::testing::TestParamInfo<PortMaker>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
