/*
 * Helpers that drive a started program through its main window for end-to-end cases: builders for
 * the small ADIF texts cases import, and Session methods wrapping a Skyrill handle. Most methods
 * either post a command and return, or wait on one of the program's windows (a box, the file
 * dialog, the scope dialog, the view selector) through the driver's waiting helpers. importAdif
 * shows the order a flow needs: post the command, fill the file dialog, answer the confirmation
 * box, then wait for the review view. The constructor waits for readiness, so every method can
 * rely on the main window existing.
 */
#include "session.h"

namespace e2e {

// The length prefix counts the value's bytes: adifField("CALL", "Q1ABC") gives "<CALL:5>Q1ABC ".
std::string adifField(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

std::string qso(const std::string& call, const std::string& time, const std::string& station) {
  // Only call, time and station vary; every other field is fixed, and the record ends with "<EOR>"
  // and a newline.
  return adifField("CALL", call) + adifField("BAND", "2m") + adifField("QSO_DATE", "20240102") +
         adifField("TIME_ON", time) + adifField("MODE", "JT65") + adifField("PROP_MODE", "EME") +
         adifField("GRIDSQUARE", "FN42") + adifField("STATION_CALLSIGN", station) + "<EOR>\n";
}

std::wstring selectedItem(HWND combo) {
  auto items = comboItems(combo);
  int i = comboSelection(combo);
  // A selection of -1 (none) or an index past the item list gives an empty string instead of an
  // out-of-range read.
  return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)] : L"";
}

BoxText beginning(std::string head) {
  BoxText t(std::move(head));
  // With whole cleared, expectBox compares only the leading text.
  t.whole = false;
  return t;
}

Session::Session(const Build& b, const CaseFolder& folder, std::vector<std::wstring> args)
    : app(b, folder, std::move(args)) {
  // waitReady throws on timeout, so a Session is never left without a main window.
  app.waitReady();
}

void Session::station(const std::wstring& call) { setText(app.control(Control::station), call); }

void Session::start(int command) { postCommand(app.main(), command); }

Box Session::box(HWND owner) { return waitBox(app.pid(), owner ? owner : app.main()); }

std::string Session::expectBox(const BoxText& expected, int button, HWND owner) {
  Box b = box(owner);
  std::string message = narrow(b.message);
  if (expected.whole) {
    EXPECT_EQ(message, expected.text);
  } else {
    // substr clips to the message length, so a message shorter than the expected start fails the
    // comparison; the full message is streamed into the failure output.
    EXPECT_EQ(message.substr(0, expected.text.size()), expected.text) << message;
  }
  // The box is answered even after a failed expectation, since EXPECT does not stop the case and a
  // box left open would block the program.
  answer(b, button);
  return message;
}

void Session::expectFailure(const std::string& text) {
  expectBox(text);
  // Read only after the box is closed.
  EXPECT_EQ(app.summary(), kFailedSummary);
}

void Session::chooseFile(const std::wstring& path) { fillFileDialog(waitFileDialog(app.pid()), path); }

std::wstring Session::view() const { return selectedItem(app.control(Control::view)); }

bool Session::showsView(const std::wstring& name) {
  return waitUntil([&] { return view() == name; });
}

std::string Session::statusLine() const { return narrow(app.textOf(Control::statusLine)); }

HWND Session::list() const { return app.control(Control::results); }

std::vector<std::wstring> Session::headers() const {
  std::vector<std::wstring> names;
  for (const auto& c : columns(list())) names.push_back(c.text);
  return names;
}

void Session::expectTable(const std::wstring& snapshot, const std::vector<std::wstring>& selection) {
  Table expected = queryTable(selection, snapshot);
  EXPECT_EQ(headers(), expected.headers);
  EXPECT_EQ(cells(list()), expected.rows);
}

// Picks by position, so it depends on the order of the band list's items.
void Session::selectBand144() { selectCombo(app.control(Control::band), 3); }

void Session::importAdif(const std::wstring& path) {
  start(command::importAdif);
  chooseFile(path);
  Box question = box();
  // Checks only that the question contains "Authorize import", not its whole text.
  EXPECT_NE(narrow(question.message).find("Authorize import"), std::string::npos) << narrow(question.message);
  answer(question, IDYES);
  EXPECT_TRUE(showsView(L"Last import review"));
}

HWND Session::scopeDialog() { return waitWindow(app.pid(), kScopeClassName); }

bool Session::scopeDialogGone() {
  return waitUntil([&] { return topWindows(app.pid(), kScopeClassName).empty(); });
}

void Session::closeDiscarding() {
  // Posted, not sent, so this thread is free to wait for the question the close raises.
  postTo(app.main(), WM_CLOSE);
  expectBox("Exit without saving new in-memory imports?", IDYES);
  EXPECT_EQ(app.program().waitExit(), std::optional<DWORD>(0));
}

}  // namespace e2e
