#pragma once
// The application harness with what the command tests share: a workspace loaded from a snapshot
// document, files written into the test's folder, and the checks made after a command refused or
// failed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/view_names.h"
#include "app_harness.h"
#include "workspace/fields.h"

namespace sky::testing {


struct CommandHarness : AppHarness {
  using AppHarness::AppHarness;

  // Makes the document the current workspace.
  void load(std::string document) {
    auto ws = parseSnapshot(std::move(document));
    ASSERT_TRUE(ws.ok()) << ws.error.text();
    app.current = std::move(ws.value);
  }

  // A new file in the test's folder.
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir.file(name);
    EXPECT_FALSE(writeNewFile(path, bytes));
    return path;
  }

  // Selects a view in the view selector and shows it, as the operator does.
  void show(std::string_view name) { app.changeView(name); }

  // The band selector on one band ("All bands" is item 0).
  void selectBand(std::string_view band) {
    for (size_t i = 0; i < bands.size(); ++i)
      if (bands[i] == band) port.selections[Control::band] = static_cast<int>(i) + 1;
  }
};

// The command reported exactly this error and nothing else went to a message box.
inline void expectFailure(const FakePort& port, const std::string& text) {
  ASSERT_FALSE(port.boxes.empty());
  EXPECT_EQ(port.boxes.back().text, text);
  EXPECT_EQ(port.boxes.back().flags, box::error);
  EXPECT_EQ(port.errors(), std::vector<std::string>{text});
  EXPECT_EQ(port.summary(), kFailSummary);
}

// After a command that saves a backup before it removes anything stopped on the way: nothing reported
// when `error` is empty, the creation error of `backup` when it is "create", else exactly `error`; a
// file at `backup` only when `backupAfter`, and then still the one the test put there ("precious").
inline void expectBackupStop(const FakePort& port, const std::string& backup, const std::string& error,
                             bool backupAfter) {
  if (error.empty()) {
    EXPECT_TRUE(port.errors().empty());
  } else if (error == "create") {
    ASSERT_EQ(port.errors().size(), 1u);
    EXPECT_EQ(port.errors()[0].rfind("create " + backup + ": ", 0), 0u) << port.errors()[0];
    EXPECT_EQ(port.summary(), kFailSummary);
  } else {
    expectFailure(port, error);
  }
  EXPECT_EQ(exists(backup), backupAfter);
  if (backupAfter) {
    EXPECT_EQ(readWholeFile(backup), "precious");
  }
}

// The stored "QSOs" and "Evidence" arrays and both lists, to compare a workspace before and after.
struct records {
  std::string storedQsos, storedEvidence;
  std::vector<contact> qsos;
  std::vector<evidence> rows;
  bool operator==(const records&) const = default;
};
inline records recordsOf(const workspace& ws) {
  return {ws.raw.at("QSOs"), ws.raw.at("Evidence"), ws.QSOs, ws.Evidence};
}

}  // namespace sky::testing
