// The keyboard beyond Tab: the shortcut table, what Enter does where the focus is, the focus commands
// and the rule that a greyed-out button's command stays unavailable through its key.
#include <gtest/gtest.h>

#include <set>

#include "app/command_table.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app_harness.h"

namespace sky {
namespace {

using namespace testing;

TEST(Keyboard, EveryShortcutSendsACommandOfBothEditionsOnce) {
  struct Expected {
    const char* keys;
    int command;
  } expected[] = {{"Ctrl+O", 6}, {"Ctrl+S", 9}, {"Ctrl+I", 7}, {"F5", 24},
                  {"Ctrl+E", 15}, {"Ctrl+F", 60}, {"Ctrl+L", 61}, {"F1", 57}};
  const auto& table = shortcuts();
  ASSERT_EQ(table.size(), std::size(expected));
  std::set<std::pair<unsigned, bool>> keys;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].keys, expected[i].keys);
    EXPECT_EQ(table[i].command, expected[i].command) << expected[i].keys;
    EXPECT_TRUE(keys.insert({table[i].key, table[i].ctrl}).second) << expected[i].keys << " twice";
    for (Edition e : {Edition::standard, Edition::x1zd}) {
      EXPECT_NE(findCommand(e, table[i].command, 1), nullptr) << expected[i].keys;
    }
  }
  // The key codes as Windows names them.
  EXPECT_EQ(table[0].key, static_cast<unsigned>('O'));
  EXPECT_TRUE(table[0].ctrl);
  EXPECT_EQ(table[3].key, 0x74u);  // VK_F5
  EXPECT_FALSE(table[3].ctrl);
  EXPECT_EQ(table[7].key, 0x70u);  // VK_F1
}

TEST(Keyboard, TheFocusCommandsUseIdsNoButtonOrMenuItemHas) {
  for (Edition e : {Edition::standard, Edition::x1zd}) {
    for (const ControlSpec& c : mainControls(e)) {
      EXPECT_NE(idOf(c.id), command::focusSearch);
      EXPECT_NE(idOf(c.id), command::focusStation);
    }
    for (const Menu& m : menuBar(e)) {
      for (const MenuItem& item : m.items) {
        EXPECT_NE(item.id, command::focusSearch) << item.text;
        EXPECT_NE(item.id, command::focusStation) << item.text;
      }
    }
  }
}

TEST(Keyboard, EnterRefreshesFromTheTextBoxesAndPressesButtons) {
  struct Case {
    int focused;
    EnterKey expected;
  } cases[] = {
      {3, EnterKey::refresh},  {21, EnterKey::refresh},  // station box, "Call / grid"
      {24, EnterKey::press},   {6, EnterKey::press},   {15, EnterKey::press}, {28, EnterKey::press},
      {5, EnterKey::pass},     {19, EnterKey::pass},   {23, EnterKey::pass},  // drop-down lists
      {11, EnterKey::pass},    {12, EnterKey::pass},   {1, EnterKey::pass},   // list, labels
      {0, EnterKey::pass},     {999, EnterKey::pass},
  };
  for (const Case& c : cases) EXPECT_EQ(enterKey(c.focused), c.expected) << "control " << c.focused;
}

TEST(Keyboard, AShortcutWaitsForItsButton) {
  EXPECT_TRUE(shortcutAllowed(false, false));  // no button: Ctrl+F, Ctrl+L, F1
  EXPECT_TRUE(shortcutAllowed(true, true));
  EXPECT_FALSE(shortcutAllowed(true, false));  // "Export view CSV" while no table is shown
}

TEST(Keyboard, FocusCommandsGiveTheBoxTheFocus) {
  AppHarness h;
  runCommand(h.app, *findCommand(Edition::standard, command::focusSearch, 1));
  runCommand(h.app, *findCommand(Edition::standard, command::focusStation, 1));
  EXPECT_EQ(h.port.focused, (std::vector<Control>{Control::search, Control::station}));
  EXPECT_TRUE(h.port.boxes.empty());
}

}  // namespace
}  // namespace sky
