#pragma once
// A scripted shell port: answers to questions and file choices are queued before a command runs;
// every message box, summary line, status line and shown table is recorded for the test to check.
// A question or file dialog that the test did not expect fails the test, and so does a queued
// answer that was never asked for.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/scope_dialog.h"
#include "app/shell_port.h"

namespace sky::testing {

class FakePort : public ShellPort {
 public:
  struct Box {
    std::string text;
    unsigned flags = 0;
    bool operator==(const Box&) const = default;
  };
  struct Pick {
    PickMode mode;
    std::string kind;
    bool operator==(const Pick&) const = default;
  };
  struct Shown {
    std::string view;
    tableData table;
  };

  // The three selectors start on their first item, as the window fills them.
  FakePort() {
    for (Control id : {Control::band, Control::view, Control::logStatus}) selections[id] = 0;
  }

  ~FakePort() override {
    for (int a : answers) ADD_FAILURE() << "queued answer " << a << " was never asked for";
    for (const auto& p : picks) ADD_FAILURE() << "queued file choice '" << p.value << "' was never used";
    if (!scopeScripts.empty()) ADD_FAILURE() << "queued scope dialog script was never used";
  }

  // --- the script ---
  std::deque<int> answers;                  // for questions (Yes/No and Yes/No/Cancel boxes)
  std::deque<Result<std::string>> picks;    // for file dialogs
  void answer(int button) { answers.push_back(button); }
  void choose(std::string path) { picks.push_back(std::move(path)); }
  void cancelPick() { picks.push_back({}); }
  void failPick(const std::string& text) { picks.push_back(Error::of(text)); }
  // What the operator does in each scope dialog, given the dialog and its filled fields.
  using ScopeScript = std::function<void(ScopeDialog&, ScopeFields&)>;
  std::deque<ScopeScript> scopeScripts;
  void scopeScript(ScopeScript script) { scopeScripts.push_back(std::move(script)); }
  // Types the choice into the dialog and presses its primary button, which must close it; nothing:
  // the dialog is cancelled.
  void chooseScope(std::optional<scopeChoice> choice) {
    scopeScript([choice](ScopeDialog& dialog, ScopeFields& fields) {
      if (!choice) return;
      ScopeDialog::enter(fields, *choice);
      EXPECT_TRUE(dialog.command(fields, scopeCommand::primary, 0)) << "the dialog stayed open";
    });
  }
  Error scopeWindowFailure;  // what selectScope answers when set
  // Runs inside every message box, file dialog and scope dialog, as the window's messages (timer
  // ticks, repaints) run inside a real modal dialog's message loop.
  std::function<void()> duringModal;

  // --- what happened ---
  std::vector<Box> boxes;
  std::vector<Pick> pickRequests;
  std::vector<bool> scopeRequests;  // the SKIM flag of each scope dialog opened
  ScopeFields scopeFields;          // the last scope dialog's fields as it closed
  std::vector<std::string> summaries;    // every text put into the summary line
  std::vector<std::string> statusLines;  // every text put into the workspace status line
  std::vector<Shown> tables;             // every table loaded into the results list
  std::vector<std::string> stages;       // start-up stages
  std::vector<std::string> documents;    // documents opened
  bool documentsOpen = true;             // what openDocument answers
  int clears = 0;
  int reorders = 0;  // repaints after a sort (the selection is cleared with each)
  std::pair<int, bool> sortMark{-1, false};  // the header marked by the last sort and its direction
  bool busyNow = false;                      // the wait cursor is on
  std::vector<bool> busyCalls;               // every change of the wait cursor
  std::string paintedStatus;                 // the status line when the wait cursor last went on
  std::vector<Control> focused;              // text boxes given the focus
  bool timerRunning = false;
  int timerStarts = 0;

  // --- the controls ---
  std::map<Control, std::string> texts;
  std::map<Control, int> selections;  // absent: nothing selected
  int row = -1;

  std::string summary() const { return text(Control::summary); }
  std::string statusLine() const { return text(Control::statusLine); }
  std::string text(Control id) const {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  // Message boxes with the given flags, in order.
  std::vector<std::string> boxTexts(unsigned flags) const {
    std::vector<std::string> out;
    for (const Box& b : boxes) {
      if (b.flags == flags) out.push_back(b.text);
    }
    return out;
  }
  std::vector<std::string> errors() const { return boxTexts(box::error); }
  std::vector<std::string> notices() const { return boxTexts(box::notice); }
  std::vector<std::string> questions() const { return boxTexts(box::question); }

  // --- ShellPort ---
  int mb(const std::string& text, unsigned flags) override {
    boxes.push_back({text, flags});
    if (duringModal) duringModal();
    if (flags != box::question && flags != box::review) return box::ok;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return box::cancel;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  void set(Control id, const std::string& value) override {
    texts[id] = value;
    if (id == Control::summary) summaries.push_back(value);
    if (id == Control::statusLine) statusLines.push_back(value);
  }
  std::string textOf(Control id) override { return text(id); }
  int selection(Control id) override {
    auto it = selections.find(id);
    return it == selections.end() || it->second < 0 ? -1 : it->second;
  }
  void select(Control id, int index) override { selections[id] = index; }
  void clearView() override { ++clears; }
  void showTable(const std::string& view, const tableData& table) override {
    tables.push_back({view, table});
  }
  int selectedRow() override { return row; }
  void tableReordered(int column, bool descending) override {
    ++reorders;
    row = -1;
    sortMark = {column, descending};
  }
  void busy(bool on) override {
    busyNow = on;
    busyCalls.push_back(on);
    if (on) paintedStatus = text(Control::statusLine);
  }
  void focus(Control id) override { focused.push_back(id); }
  Result<std::string> pick(PickMode mode, const std::string& kind) override {
    pickRequests.push_back({mode, kind});
    if (duringModal) duringModal();
    if (picks.empty()) {
      ADD_FAILURE() << "unexpected file dialog for " << kind;
      return {};
    }
    Result<std::string> p = std::move(picks.front());
    picks.pop_front();
    return p;
  }
  Error selectScope(ScopeDialog& dialog) override {
    scopeRequests.push_back(dialog.skim());
    if (duringModal) duringModal();
    if (scopeWindowFailure) return scopeWindowFailure;
    if (scopeScripts.empty()) {
      ADD_FAILURE() << "unexpected scope dialog";
      return {};
    }
    ScopeScript script = std::move(scopeScripts.front());
    scopeScripts.pop_front();
    scopeFields = ScopeFields{};
    // The dialog's questions take the queued answers, as the main window's do.
    scopeFields.answer = [this](const std::string& text, unsigned flags) {
      if (flags != box::question) return box::ok;
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question in the scope dialog: " << text;
        return box::no;
      }
      int a = answers.front();
      answers.pop_front();
      return a;
    };
    dialog.fill(scopeFields);
    script(dialog, scopeFields);
    return {};
  }
  bool openDocument(const std::string& path) override {
    documents.push_back(path);
    return documentsOpen;
  }
  void startMonitorTimer() override {
    timerRunning = true;
    ++timerStarts;
  }
  void startupStep(const std::string& stage) override { stages.push_back(stage); }
};

}  // namespace sky::testing
