#pragma once
// The desktop driver: starts a Win32 program of ours in a process of its own and works its windows from
// outside, as a person would: it waits for windows by polling, clicks, types, picks combo items, reads
// control texts, styles and rectangles, reads list-view cells across the process boundary, answers message
// boxes and fills the file dialogs. Runs in the same Wine prefix (or on Windows) as a 32-bit program.
#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
inline constexpr Duration kWait = 15s;  // the longest any wait lasts before it reports a failure

// UTF-8 <-> UTF-16 for test texts and paths.
std::wstring wide(const std::string& s);
std::string narrow(const std::wstring& s);

// Polls `done` every 20 ms until it returns true or `limit` passes; returns its last answer.
bool waitUntil(const std::function<bool()>& done, Duration limit = kWait);

// ---- processes ----------------------------------------------------------------------------------

// A started program. The destructor ends a program that is still running (TerminateProcess).
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  Program(Program&& other) noexcept;
  Program& operator=(Program&& other) noexcept;
  ~Program();

  // Starts `exe` with `args` (each quoted as needed) and the driver's environment, in which the entries
  // named in `env` are replaced (or added); an empty value removes the entry. It runs in `folder` (the
  // driver's own working folder when empty). Failures throw.
  static Program start(const std::wstring& exe, const std::vector<std::wstring>& args,
                       const std::map<std::wstring, std::wstring>& env, const std::wstring& folder = L"");

  DWORD pid() const { return pid_; }
  HANDLE handle() const { return process_; }
  bool running() const;
  // Waits for the end of the program; its exit code, or nothing when it still runs after `limit`.
  std::optional<DWORD> waitExit(Duration limit = kWait) const;
  void kill();

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// Runs a console program to its end and returns what it wrote to standard output; the exit code goes to
// `code`. Standard error is dropped.
std::string runCapture(const std::wstring& exe, const std::vector<std::wstring>& args, DWORD& code);

// ---- windows ------------------------------------------------------------------------------------

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

std::wstring className(HWND w);
std::wstring text(HWND w);  // WM_GETTEXT, marshalled by the system across processes
LONG style(HWND w);
LONG exStyle(HWND w);
int controlId(HWND w);
bool visible(HWND w);
bool enabled(HWND w);
Rect windowRect(HWND w);   // screen pixels
Rect clientRect(HWND w);   // client area, pixels
Rect rectInParent(HWND w); // pixels, relative to the parent's client area
DWORD processOf(HWND w);
HWND ownerOf(HWND w);
HWND focusOf(HWND top);    // the control with the keyboard focus in the thread of `top`
int screenDpi();           // logical pixels per inch of the screen (the driver is DPI-aware)

// Visible top-level windows of a process, optionally of one class, in z-order.
std::vector<HWND> topWindows(DWORD pid, const wchar_t* cls = nullptr);
// Direct children in z-order (= creation order for controls created one after another).
std::vector<HWND> children(HWND parent);
// Any descendant with the id and (when given) class.
HWND findDescendant(HWND parent, int id, const wchar_t* cls = nullptr);
// Waits for a visible top-level window of the process with the class; throws on timeout.
HWND waitWindow(DWORD pid, const wchar_t* cls, Duration limit = kWait);

// ---- input --------------------------------------------------------------------------------------

// A sent message that the target handles before the call returns (SendMessageTimeout, abort if hung).
LRESULT sendTo(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0, Duration limit = kWait);
void postTo(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0);

// WM_COMMAND to `main`: `sendCommand` returns after the program has handled it; `postCommand` does not wait
// (for commands that open a modal box or dialog).
void sendCommand(HWND main, int id, int code = 0, HWND from = nullptr);
void postCommand(HWND main, int id, int code = 0, HWND from = nullptr);
void click(HWND button);                         // BM_CLICK, posted: the click may open a box
void setText(HWND edit, const std::wstring& s);  // WM_SETTEXT: the edit control itself sends EN_CHANGE
void typeChars(HWND edit, const std::wstring& s);  // WM_CHAR per character, posted as keys arrive
// Selects item `index` of a drop-down list and notifies its parent with CBN_SELCHANGE, as a person's pick
// does. `wait` false posts the notification (when a box may open).
void selectCombo(HWND combo, int index, bool wait = true);
std::vector<std::wstring> comboItems(HWND combo);
int comboSelection(HWND combo);
void pressKey(HWND w, UINT vk);  // WM_KEYDOWN + WM_KEYUP, posted to the window with the focus
// Real key strokes (SendInput) to the foreground window, which `top` is made first: `key`, with Ctrl
// held when `ctrl`. The keyboard state the program reads is the real one, as with a person's keys.
void typeKey(HWND top, UINT key, bool ctrl = false);
// The real pointer moved to a screen point (the program sees it arrive, and leave, as from a mouse).
void movePointer(POINT at);
// The pointer's shape as the system shows it for the foreground window.
HCURSOR shownCursor();

// ---- desktops ----------------------------------------------------------------------------------

// While it lives, programs start on the named desktop of the window station (created on first use;
// under Wine a desktop with a size under HKCU\Software\Wine\Explorer\Desktops is a virtual screen
// of that size) and topWindows() looks there.
class OnDesktop {
 public:
  explicit OnDesktop(const std::wstring& name);
  OnDesktop(const OnDesktop&) = delete;
  OnDesktop& operator=(const OnDesktop&) = delete;
  ~OnDesktop();
};
// The desktop OnDesktop chose, or null: the driver's own.
const wchar_t* startDesktop();
// The first thread of a process the driver started (0 when unknown).
DWORD mainThreadOf(DWORD pid);

// ---- list view (owner-data too), read across processes ------------------------------------------

struct Column {
  std::wstring text;
  int width = 0;
};
int itemCount(HWND list);
std::vector<Column> columns(HWND list);
std::wstring cell(HWND list, int row, int column);
std::vector<std::vector<std::wstring>> cells(HWND list);  // every row, every column
std::vector<std::wstring> columnCells(HWND list, int column);  // one column, every row
int selectedRow(HWND list);
void selectRow(HWND list, int row);  // LVM_SETITEMSTATE: selected and focused
// A real mouse click (button down and up, posted) in the middle of the header item of `column`; the
// caller waits for its effect.
void clickHeader(HWND list, int column);
// The format flags of the header item of `column` (HDF_SORTUP, HDF_SORTDOWN, alignment ...).
int headerFormat(HWND list, int column);
// The format flags and whether the item holds a bitmap handle (HDI_BITMAP).
struct HeaderItem {
  int format = 0;
  bool bitmap = false;
};
HeaderItem headerItem(HWND list, int column);
// The major file version of the module `name` (e.g. L"comctl32.dll") loaded in the process that owns
// `window`; 0 when it is not loaded or has no version resource.
unsigned loadedModuleMajor(HWND window, const std::wstring& name);

// ---- message boxes and file dialogs -------------------------------------------------------------

struct Box {
  HWND window = nullptr;
  std::wstring title;
  std::wstring message;            // the static with id 0xFFFF
  std::vector<int> buttons;        // ids of the buttons present among 1, 2, 6, 7
  bool has(int id) const;
};
// A visible #32770 of the process whose owner is `owner` (any owner when null) that holds a message
// text (static 0xFFFF); waits for it, throws on timeout.
Box waitBox(DWORD pid, HWND owner = nullptr, Duration limit = kWait);
std::optional<Box> currentBox(DWORD pid, HWND owner = nullptr);
// Presses the button `id` of the box and waits until the box is gone.
void answer(const Box& box, int id);
// A visible file dialog of the process (a #32770 holding the file-name edit 0x47c).
HWND waitFileDialog(DWORD pid, Duration limit = kWait);
// Types the full path into the file-name edit and presses the dialog's button 1 (Open / Save).
void fillFileDialog(HWND dialog, const std::wstring& path);

// ---- files --------------------------------------------------------------------------------------

std::string readFile(const std::wstring& path);
void writeFile(const std::wstring& path, const std::string& bytes);
bool exists(const std::wstring& path);
void makeFolders(const std::wstring& path);
void removeTree(const std::wstring& path);
// Names (not paths) of the files in `folder` matching `pattern` (e.g. L"Skyrill-standard-*.log").
std::vector<std::wstring> listFiles(const std::wstring& folder, const std::wstring& pattern);
std::wstring join(const std::wstring& a, const std::wstring& b);
std::vector<std::string> lines(const std::string& text);  // split on LF; no trailing empty line
std::wstring env(const wchar_t* name, const std::wstring& fallback = L"");

// ---- shell links -------------------------------------------------------------------------------

struct Shortcut {
  std::wstring target, arguments, workingFolder, description, iconPath;
  int iconIndex = -1;
};
// A .lnk file read through IShellLinkW; nothing when it is missing or unreadable.
std::optional<Shortcut> readShortcut(const std::wstring& path);
// A shortcut's argument string split as a program's command line is split.
std::vector<std::wstring> splitArguments(const std::wstring& arguments);

// ---- screenshots --------------------------------------------------------------------------------

// The caption bar drawn above a screenshot in place of the window manager's frame: the colours the
// program gives its caption (0xRRGGBB; the system's light caption when it gives none) and whether the
// window has minimise and maximise buttons besides close.
struct Caption {
  unsigned background = 0xFFFFFF, text = 0x000000;
  bool sizable = false;
};

// Saves `window` as the program draws it (menu bar and client area, without the window manager's frame)
// under a drawn caption bar with its title, as SKYRILL_SCREENSHOTS\<name>.png, through the harness's
// screenshot helper, and writes every text the window and its controls showed at that moment to
// <name>.txt beside it (so that what a picture shows can be checked as text). Returns false (and takes
// none) when no helper runs.
bool screenshot(HWND window, const std::string& name, const Caption& caption = {});

}  // namespace e2e
