// The scope dialog's decisions, driven through fields held in memory as the window would show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/scope_dialog.h"
#include "command_harness.h"
#include "scope/events.h"

namespace sky {
namespace {

using testing::CommandHarness;
using Box = ScopeFields::Box;

// Tail of the save question; the expected text puts "Save event " and the name in front of it.
const std::string kSaveQuestion =
    " in this workspace? An existing event of the same name will be replaced. QSOs remain unchanged.";
const std::string kSaved = "Event saved in memory. File > Save local workspace retains it for future sessions.";

// Parses an operating event as the dialog would, and fails the test if parsing returns an error.
comparisonScope eventScope(const std::string& name, const std::string& input) {
  auto s = parseScope("Operating event", name, input);
  EXPECT_TRUE(s.ok()) << s.error.text();
  return s.value;
}

// Harness holding two stored events: "Spring EME" live and "Autumn EME" archived. skim selects the
// variant with band and classification boxes, and edition is passed on to CommandHarness.
struct DialogHarness : CommandHarness {
  explicit DialogHarness(bool skim = false, Edition edition = Edition::standard)
      : CommandHarness(edition), dialog(app, skim) {
    // Stored sorted by name: "Autumn EME" (archived), "Spring EME".
    EXPECT_FALSE(saveEvent(app.current, eventScope("Spring EME", "2024-04-13 / 2024-04-14\n2024-05-11"), false));
    EXPECT_FALSE(saveEvent(app.current, eventScope("Autumn EME", "2024-10-05"), true));
  }
  // load must succeed before fill copies the dialog's state into the in-memory fields.
  void open() {
    ASSERT_FALSE(dialog.load());
    dialog.fill(fields);
  }
  // The dialog's questions answered in turn.
  void answers(std::vector<int> list) {
    // Boxes that are not questions get ok. Each question takes the next answer, and a question
    // beyond the list fails the test and is answered no. The lambda is mutable and captures i by
    // value, so the count carries over between calls.
    fields.answer = [this, list, i = size_t{0}](const std::string&, unsigned flags) mutable {
      if (flags != box::question) return box::ok;
      if (i >= list.size()) {
        ADD_FAILURE() << "unexpected question";
        return box::no;
      }
      return list[i++];
    };
  }
  // Returns whether the command closes the dialog.
  bool press(int id, int notification = 0) { return dialog.command(fields, id, notification); }
  void chooseEvent(int item) {
    fields.select(ScopeField::event, item);
    // A selection-changed notification from the event box fills the fields but must not close the
    // dialog.
    EXPECT_FALSE(press(idOf(ScopeField::event), scopeSelectionChanged));
  }
  std::vector<std::string> items(ScopeField f) const { return fields.itemsOf(f); }

  ScopeDialog dialog;
  ScopeFields fields;
};

// The dialog opens on the scope in force: mode 0 for the default scope. The event box has a
// placeholder first and then the events by name, with archived ones prefixed.
TEST(ScopeDialog, OpensOnTheScopeInForce) {
  DialogHarness h;
  h.open();
  EXPECT_EQ(h.items(ScopeField::mode), std::vector<std::string>(scopeModes.begin(), scopeModes.end()));
  EXPECT_EQ(h.fields.selection(ScopeField::mode), 0);
  EXPECT_EQ(h.items(ScopeField::event),
            (std::vector<std::string>{"Select saved event...", "[Archived] Autumn EME", "Spring EME"}));
  EXPECT_EQ(h.fields.selection(ScopeField::event), 0);
  EXPECT_EQ(h.fields.text(ScopeField::name), "");
  EXPECT_EQ(h.fields.text(ScopeField::input), "");
  EXPECT_TRUE(h.items(ScopeField::band).empty());  // the SKIM boxes exist in the SKIM variant only
  EXPECT_TRUE(h.items(ScopeField::classification).empty());

  // "Apply scope" keeps "All historical data".
  EXPECT_TRUE(h.press(scopeCommand::primary));
  ASSERT_TRUE(h.dialog.accepted());
  EXPECT_EQ(h.dialog.choice()->scope, comparisonScope{});
  EXPECT_TRUE(h.fields.boxes.empty());

  DialogHarness e;
  e.app.currentScope = eventScope("Spring EME", "2024-04-13 / 2024-04-14\n2024-05-11");
  e.open();
  // Mode item 4 is the operating-event mode. The input shows "\r\n" line breaks where the stored
  // text has "\n".
  EXPECT_EQ(e.fields.selection(ScopeField::mode), 4);
  EXPECT_EQ(e.fields.text(ScopeField::name), "Spring EME");
  EXPECT_EQ(e.fields.text(ScopeField::input), "2024-04-13 / 2024-04-14\r\n2024-05-11");
}

// The main window's band box starts with "All bands", so its item n opens the dialog's band box on
// item n - 1: 3 gives "144 MHz" and 5 gives "432 MHz". Item 0 leaves no band chosen, which is
// refused with a warning, as is clearing the choice with -1.
TEST(ScopeDialog, SkimVariantBandAndClassification) {
  struct Case {
    int mainBand;   // selection of the main window's band box (0: "All bands")
    int bandItem;   // the band box on opening
    int choose;     // what the operator selects before pressing the button (-2: keep)
    int classification;
    const char* band;  // accepted band, empty: refused
  } cases[] = {
      {3, 2, -2, 0, "144"},  // main window on 144 MHz: the box opens on "144 MHz"
      {0, -1, -2, 0, ""},    // "All bands": nothing selected, "Select an operating band."
      {0, -1, 6, 1, "1296"},
      {5, 4, -1, 0, ""},
  };
  for (const Case& c : cases) {
    DialogHarness h(true, Edition::x1zd);
    h.port.selections[Control::band] = c.mainBand;
    h.open();
    EXPECT_EQ(h.items(ScopeField::band), (std::vector<std::string>{"50 MHz", "70 MHz", "144 MHz", "222 MHz",
                                                                   "432 MHz", "902 MHz", "1296 MHz"}));
    EXPECT_EQ(h.fields.selection(ScopeField::band), c.bandItem);
    EXPECT_EQ(h.items(ScopeField::classification),
              (std::vector<std::string>{"Needed only", "All classifications"}));
    EXPECT_EQ(h.fields.selection(ScopeField::classification), 0);
    if (c.choose != -2) h.fields.select(ScopeField::band, c.choose);
    h.fields.select(ScopeField::classification, c.classification);
    bool closed = h.press(scopeCommand::primary);
    // The band string is empty exactly for a refused case, so the dialog must stay open exactly
    // then.
    EXPECT_EQ(closed, *c.band != 0);
    if (*c.band == 0) {
      EXPECT_EQ(h.fields.boxes, (std::vector<Box>{{"Select an operating band.", box::warning}}));
      EXPECT_FALSE(h.dialog.accepted());
      continue;
    }
    ASSERT_TRUE(h.dialog.accepted());
    EXPECT_EQ(h.dialog.choice()->skimBand, c.band);
    // Classification item 0, "Needed only", sets skimNeededOnly.
    EXPECT_EQ(h.dialog.choice()->skimNeededOnly, c.classification == 0);
  }
}

// Each refusal shows one warning and keeps the dialog open. Accepted input, "\r\n" breaks
// included, gives the same scope as parseScope with the same mode name, name and text.
TEST(ScopeDialog, PrimaryButtonKeepsTheDialogOpenOnAParseError) {
  struct Case {
    int mode;
    const char* name;
    const char* input;
    const char* message;  // empty: accepted
  } cases[] = {
      {-1, "", "", "Select a comparison scope"},
      {1, "", "2024-02-30", ""},  // the date reader's own message, checked below
      {2, "", "2024-03-02 / 2024-03-01", "End must not precede start"},
      {4, "", "2024-03-01", "Enter an event name"},
      {4, "Test", "2024-03-01\r\n\r\n2024-03-02", "Enter UTC dates or ranges; remove blank lines"},
      {3, "", "2024-03-01T10:00:00Z", nullptr},
      {4, "Test", "2024-03-01\r\n2024-03-05 / 2024-03-06", nullptr},
  };
  for (const Case& c : cases) {
    DialogHarness h;
    h.open();
    h.fields.select(ScopeField::mode, c.mode);
    h.fields.setText(ScopeField::name, c.name);
    h.fields.setText(ScopeField::input, c.input);
    bool closed = h.press(scopeCommand::primary);
    if (c.message == nullptr) {
      EXPECT_TRUE(closed) << c.input;
      ASSERT_TRUE(h.dialog.accepted());
      auto expected = parseScope(scopeModes[static_cast<size_t>(c.mode)], c.name, c.input);
      EXPECT_EQ(h.dialog.choice()->scope, expected.value);
      continue;
    }
    EXPECT_FALSE(closed) << c.input;
    EXPECT_FALSE(h.dialog.accepted());
    ASSERT_EQ(h.fields.boxes.size(), 1u);
    EXPECT_EQ(h.fields.boxes[0].flags, box::warning);
    if (*c.message) {
      EXPECT_EQ(h.fields.boxes[0].text, c.message);
    } else {
      EXPECT_NE(h.fields.boxes[0].text.find("2024-02-30"), std::string::npos) << h.fields.boxes[0].text;
    }
  }
}

TEST(ScopeDialog, ChoosingASavedEventFillsTheFields) {
  DialogHarness h;
  h.open();
  h.fields.setText(ScopeField::name, "typed");
  // A saved event sets mode 4, its name and its dates, while the placeholder leaves typed text and
  // mode alone.
  h.chooseEvent(0);  // "Select saved event..." changes nothing
  EXPECT_EQ(h.fields.selection(ScopeField::mode), 0);
  EXPECT_EQ(h.fields.text(ScopeField::name), "typed");

  h.chooseEvent(2);
  EXPECT_EQ(h.fields.selection(ScopeField::mode), 4);
  EXPECT_EQ(h.fields.text(ScopeField::name), "Spring EME");
  EXPECT_EQ(h.fields.text(ScopeField::input), "2024-04-13 / 2024-04-14\r\n2024-05-11");
  // Another notification of the box (a drop-down opening) is not a choice.
  h.fields.select(ScopeField::event, 1);
  EXPECT_FALSE(h.press(idOf(ScopeField::event), 7));
  EXPECT_EQ(h.fields.text(ScopeField::name), "Spring EME");

  // An archived event can be applied.
  h.chooseEvent(1);
  EXPECT_TRUE(h.press(scopeCommand::primary));
  ASSERT_TRUE(h.dialog.accepted());
  EXPECT_EQ(h.dialog.choice()->scope, eventScope("Autumn EME", "2024-10-05"));
  EXPECT_TRUE(h.fields.boxes.empty());
}

// An empty name or unreadable dates are refused with a warning before any question, and No or
// Cancel change nothing. Yes stores the event and marks the workspace unsaved. It also rebuilds
// the event box on its placeholder and switches the mode to 4, but leaves currentScope alone.
// Names match ignoring letter case, so "spring eme" replaces "Spring EME" and its spelling becomes
// the stored one.
TEST(ScopeDialog, SavingANamedEvent) {
  struct Case {
    const char* name;
    const char* input;
    int answer;           // 0: no question expected
    const char* failure;  // the warning or error shown, empty: none
    std::vector<std::string> items;  // the event box afterwards
  } cases[] = {
      {"", "2024-03-01", 0, "Enter an event name", {}},
      {"New", "2024-03-01 / ", 0, "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)", {}},
      {"New", "2024-03-01", box::no, "", {}},
      {"New", "2024-03-01", box::cancel, "", {}},
      {"New", "2024-03-01", box::yes, "",
       {"Select saved event...", "[Archived] Autumn EME", "New", "Spring EME"}},
      // The same name in other letters replaces the event once.
      {"spring eme", "2024-06-01", box::yes, "",
       {"Select saved event...", "[Archived] Autumn EME", "spring eme"}},
      // Saving over an archived event restores it.
      {"Autumn EME", "2024-10-05", box::yes, "", {"Select saved event...", "Autumn EME", "Spring EME"}},
  };
  for (const Case& c : cases) {
    DialogHarness h;
    h.open();
    const workspace before = h.app.current;
    h.fields.select(ScopeField::mode, 2);
    h.fields.setText(ScopeField::name, c.name);
    h.fields.setText(ScopeField::input, c.input);
    // With no answers listed, any question fails the test.
    h.answers(c.answer ? std::vector<int>{c.answer} : std::vector<int>{});
    EXPECT_FALSE(h.press(scopeCommand::saveEvent));
    EXPECT_FALSE(h.dialog.accepted());
    std::vector<Box> expected;
    // Expected boxes come in order: the warning, the question, and after Yes the notice.
    if (*c.failure) expected.push_back({c.failure, box::warning});
    if (c.answer) {
      expected.push_back({"Save event " + std::string(c.name) + kSaveQuestion, box::question});
    }
    if (c.answer == box::yes) expected.push_back({kSaved, box::notice});
    EXPECT_EQ(h.fields.boxes, expected) << c.name;
    if (c.items.empty()) {
      EXPECT_EQ(h.app.current.raw, before.raw) << c.name;
      EXPECT_FALSE(h.app.unsaved);
      EXPECT_EQ(h.fields.selection(ScopeField::mode), 2);
      continue;
    }
    EXPECT_TRUE(h.app.unsaved);
    EXPECT_EQ(h.items(ScopeField::event), c.items);
    EXPECT_EQ(h.fields.selection(ScopeField::event), 0);
    EXPECT_EQ(h.fields.selection(ScopeField::mode), 4);
    EXPECT_EQ(h.app.currentScope, comparisonScope{});  // saving is not applying
  }
}

// The harness already holds two events, so 198 more reach 200. The next save is still asked about,
// then refused with the error icon, and the workspace stays marked as saved.
TEST(ScopeDialog, AStorageErrorIsShownWithTheErrorIcon) {
  DialogHarness h;
  for (int i = 0; i < 198; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'E');  // not "E" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O3
    ASSERT_FALSE(saveEvent(h.app.current, eventScope(name, "2024-01-01"), false));
  }
  h.open();
  h.fields.setText(ScopeField::name, "One too many");
  h.fields.setText(ScopeField::input, "2024-01-01");
  h.answers({box::yes});
  EXPECT_FALSE(h.press(scopeCommand::saveEvent));
  ASSERT_EQ(h.fields.boxes.size(), 2u);
  EXPECT_EQ(h.fields.boxes[1], (Box{"Maximum 200 saved events", box::error}));
  EXPECT_FALSE(h.app.unsaved);
}

// Archiving needs a chosen event first. A live event asks to be archived and an archived one to be
// restored. No leaves it; Yes flips its archived flag, marks the workspace unsaved and puts the
// box back on its placeholder.
TEST(ScopeDialog, ArchivingAndRestoring) {
  DialogHarness h;
  h.open();
  EXPECT_FALSE(h.press(scopeCommand::archive));
  EXPECT_EQ(h.fields.boxes, (std::vector<Box>{{"Choose a saved event first.", box::warning}}));

  // "Spring EME": archived after Yes; No leaves it.
  h.fields.boxes.clear();
  h.fields.select(ScopeField::event, 2);
  h.answers({box::no, box::yes});
  EXPECT_FALSE(h.press(scopeCommand::archive));
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_FALSE(h.press(scopeCommand::archive));
  const std::string question = "Archive event Spring EME? Contact records will remain unchanged.";
  EXPECT_EQ(h.fields.boxes, (std::vector<Box>{{question, box::question}, {question, box::question}}));
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.items(ScopeField::event),
            (std::vector<std::string>{"Select saved event...", "[Archived] Autumn EME", "[Archived] Spring EME"}));
  EXPECT_EQ(h.fields.selection(ScopeField::event), 0);

  // "[Archived] Autumn EME" asks to be restored.
  h.fields.boxes.clear();
  h.fields.select(ScopeField::event, 1);
  h.answers({box::yes});
  EXPECT_FALSE(h.press(scopeCommand::archive));
  EXPECT_EQ(h.fields.boxes,
            (std::vector<Box>{{"Restore event Autumn EME? Contact records will remain unchanged.", box::question}}));
  // The stored list keeps name order, and its third field is the archived flag: Autumn EME is
  // restored and Spring EME archived.
  auto list = events(h.app.current);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value, (std::vector<savedEvent>{{"Autumn EME", "2024-10-05", false},
                                                {"Spring EME", "2024-04-13 / 2024-04-14\n2024-05-11", true}}));
  EXPECT_FALSE(h.dialog.accepted());
}

// Among these ids only cancel closes the dialog, and it closes without accepting or showing a box.
TEST(ScopeDialog, CancelAndOtherCommands) {
  DialogHarness h;
  h.open();
  EXPECT_FALSE(h.press(0));
  EXPECT_FALSE(h.press(103));
  EXPECT_FALSE(h.press(999));
  EXPECT_TRUE(h.press(scopeCommand::cancel));
  EXPECT_FALSE(h.dialog.accepted());
  EXPECT_TRUE(h.fields.boxes.empty());
}

// Entries with id 0 are left out. The SKIM variant adds 107 and 108 before the two buttons 1 and
// 2, and the primary button is second to last with its own y and caption.
TEST(ScopeDialog, ControlsInTabOrder) {
  auto ids = [](bool skim) {
    std::vector<int> out;
    for (const scopeControl& c : scopeControls(skim))
      if (c.id != 0) out.push_back(c.id);
    return out;
  };
  EXPECT_EQ(ids(false), (std::vector<int>{101, 104, 102, 103, 105, 106, 1, 2}));
  EXPECT_EQ(ids(true), (std::vector<int>{101, 104, 102, 103, 105, 106, 107, 108, 1, 2}));
  for (bool skim : {false, true}) {
    std::vector<scopeControl> controls = scopeControls(skim);
    const scopeControl& primary = controls[controls.size() - 2];
    EXPECT_EQ(primary.y, skim ? 412 : 350);
    EXPECT_EQ(primary.text, skim ? "Continue to TXT import" : "Apply scope");
    // The buttons end inside the window's client area.
    EXPECT_LT(primary.y + primary.h, scopeHeight(skim) - 30);
  }
}

// --- the dialog as the scope command runs it ---

TEST(ScopeCommand, CancelAfterSavingKeepsTheEventNotTheScope) {
  // Yes is queued on the port for the save question asked inside the script, which runs when
  // changeScope opens the dialog. Cancelling afterwards keeps the new event (three in all) and the
  // unsaved flag set. It applies no scope, shows no table and leaves the scope button text empty.
  DialogHarness h;
  h.port.answer(box::yes);
  h.port.scopeScript([](ScopeDialog& dialog, ScopeFields& fields) {
    fields.select(ScopeField::mode, 4);
    fields.setText(ScopeField::name, "Summer");
    fields.setText(ScopeField::input, "2024-07-01");
    EXPECT_FALSE(dialog.command(fields, scopeCommand::saveEvent, 0));
    EXPECT_TRUE(dialog.command(fields, scopeCommand::cancel, 0));
  });
  changeScope(h.app);
  EXPECT_EQ(h.app.currentScope, comparisonScope{});
  EXPECT_TRUE(h.port.tables.empty());
  EXPECT_EQ(h.port.text(Control::scopeButton), "");
  EXPECT_TRUE(h.app.unsaved);
  auto list = events(h.app.current);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value.size(), 3u);
  EXPECT_EQ(h.port.scopeFields.boxes.back(), (Box{kSaved, box::notice}));
}

// Choosing the saved event and pressing the primary button applies it: the scope button names it,
// and the workspace stays marked as saved since applying stores nothing.
TEST(ScopeCommand, ApplyingASavedEvent) {
  DialogHarness h;
  h.port.scopeScript([](ScopeDialog& dialog, ScopeFields& fields) {
    fields.select(ScopeField::event, 2);
    EXPECT_FALSE(dialog.command(fields, 104, scopeSelectionChanged));
    EXPECT_TRUE(dialog.command(fields, scopeCommand::primary, 0));
  });
  changeScope(h.app);
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: Spring EME (UTC)");
  EXPECT_EQ(h.app.currentScope, eventScope("Spring EME", "2024-04-13 / 2024-04-14\r\n2024-05-11"));
  EXPECT_FALSE(h.app.unsaved);
}

// Saved-event data that is not a list stops changeScope before any dialog is requested, with an
// error beginning "Invalid saved event data: " and the failure summary. When the window cannot
// open, one request is recorded, the failure is reported and the scope stays the default.
TEST(ScopeCommand, UnreadableEventsOrNoWindowKeepTheDialogShut) {
  DialogHarness h;
  h.app.current.raw["SkyrillOperatingEvents"] = "{\"not\": \"a list\"}";
  changeScope(h.app);
  EXPECT_TRUE(h.port.scopeRequests.empty());
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_EQ(h.port.errors()[0].rfind("Invalid saved event data: ", 0), 0u) << h.port.errors()[0];
  EXPECT_EQ(h.port.summary(), testing::kFailSummary);

  DialogHarness w;
  w.port.scopeWindowFailure = Error::of("Cannot open scope options");
  changeScope(w.app);
  EXPECT_EQ(w.port.scopeRequests, std::vector<bool>{false});
  testing::expectFailure(w.port, "Cannot open scope options");
  EXPECT_EQ(w.app.currentScope, comparisonScope{});
}

}  // namespace
}  // namespace sky
