#pragma once
// A started Skyrill.exe driven as an operator drives it, shared by the cases that work through its
// buttons, menus, boxes and dialogs; and the small ADIF texts those cases import.
#include <string>
#include <vector>

#include "skyrill.h"

namespace e2e {

// The window class of the scope dialog.
inline constexpr const wchar_t* kScopeClassName = L"SkyrillScopeOptions";

// One ADIF field, and one EME QSO on 2 m of `station`.
std::string adifField(const std::string& name, const std::string& value);
std::string qso(const std::string& call, const std::string& time, const std::string& station = "Q1ABC");

// The text of a drop-down list's selected item; empty when none is selected.
std::wstring selectedItem(HWND combo);

// What a box is expected to say: its whole text, or where a case writes `beginning(...)`, how it begins
// (for boxes that go on with counts or paths the case reads from the text returned).
struct BoxText {
  BoxText(std::string text) : text(std::move(text)) {}
  BoxText(const char* text) : text(text) {}
  std::string text;
  bool whole = true;
};
BoxText beginning(std::string head);

class Session {
 public:
  // Starts the build in the case folder and waits until it is ready.
  Session(const Build& b, const CaseFolder& folder, std::vector<std::wstring> args = {});

  // Types the station callsign.
  void station(const std::wstring& call);
  // Presses a button or menu item whose command may open a box or dialog (does not wait).
  void start(int command);
  // The next message box owned by `owner` (the main window when null).
  Box box(HWND owner = nullptr);
  // The next box must say `expected`; it is closed with `button` and its whole text returned.
  std::string expectBox(const BoxText& expected, int button = IDOK, HWND owner = nullptr);
  // An error box with `text`, after which the summary line reports the failed operation.
  void expectFailure(const std::string& text);
  void chooseFile(const std::wstring& path);

  std::wstring view() const;
  // Waits until the view selector shows `name`.
  bool showsView(const std::wstring& name);
  std::string statusLine() const;
  HWND list() const;
  std::vector<std::wstring> headers() const;
  // The list shows exactly what SkyrillQuery prints for the snapshot and selection.
  void expectTable(const std::wstring& snapshot, const std::vector<std::wstring>& selection);
  void selectBand144();

  // Imports an ADIF file through the button, the open dialog and Yes to the confirmation.
  void importAdif(const std::wstring& path);
  HWND scopeDialog();
  bool scopeDialogGone();
  // Closes the window with imports unsaved: the question comes first, Yes ends the program.
  void closeDiscarding();

  Skyrill app;
};

}  // namespace e2e
