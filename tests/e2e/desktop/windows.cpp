// Finding and reading windows of another process, input by messages, message boxes and file dialogs.
#include <stdexcept>

#include "driver.h"

namespace e2e {

// Copies the class name into a 256-char buffer. A failed call returns 0, which gives an empty
// string rather than an error, and longer names are cut to what fits.
std::wstring className(HWND w) {
  wchar_t buffer[256] = {};
  int n = GetClassNameW(w, buffer, 256);
  return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Reads the text with two timed messages, so a hung target cannot block the driver: first the
// length, then the text into a buffer one wider for the terminator. A timeout or failure returns
// an empty string, the same as a window with no text. Example: a length of 5 makes a 6-char
// buffer, WM_GETTEXT reports 5 copied, and resize drops the trailing terminator.
std::wstring text(HWND w) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::wstring out(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(out.data()), SMTO_ABORTIFHUNG,
                           5000, &got)) {
    return {};
  }
  out.resize(got);
  return out;
}

LONG style(HWND w) { return GetWindowLongW(w, GWL_STYLE); }
LONG exStyle(HWND w) { return GetWindowLongW(w, GWL_EXSTYLE); }
int controlId(HWND w) { return GetDlgCtrlID(w); }
bool visible(HWND w) { return IsWindowVisible(w) != FALSE; }
bool enabled(HWND w) { return IsWindowEnabled(w) != FALSE; }

Rect windowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return {r.left, r.top, r.right, r.bottom};
}

Rect clientRect(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Converts the screen rectangle's two corners into the parent's client coordinates, the frame in
// which a child's position is given.
Rect rectInParent(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

DWORD processOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

HWND ownerOf(HWND w) { return GetWindow(w, GW_OWNER); }

// Asks for the GUI state of the thread that owns top, so the focus found may be any window of that
// thread, not only one inside top; null when the call fails.
HWND focusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Vertical logical DPI of the screen device context, which is released before returning.
int screenDpi() {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

namespace {

// State shared with collectTop through the LPARAM; a null cls accepts every class.
struct TopSearch {
  DWORD pid;
  const wchar_t* cls;
  std::vector<HWND> found;
};

// Keeps visible top-level windows of the given process and class; returning TRUE lets the
// enumeration go on over all windows.
BOOL CALLBACK collectTop(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<TopSearch*>(lp);
  if (processOf(w) == s->pid && IsWindowVisible(w) && (!s->cls || className(w) == s->cls)) {
    s->found.push_back(w);
  }
  return TRUE;
}

struct DescendantSearch {
  int id;
  const wchar_t* cls;
  HWND found;
};

// Returning FALSE at the first match stops EnumChildWindows, so found is the first descendant met
// with that id and class, or stays null.
BOOL CALLBACK findInTree(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<DescendantSearch*>(lp);
  if (GetDlgCtrlID(w) == s->id && (!s->cls || className(w) == s->cls)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// "0x", at most eight hex digits and the terminator fit in the 16 chars.
std::string hex(UINT v) {
  char buffer[16];
  wsprintfA(buffer, "0x%x", v);
  return buffer;
}

}  // namespace

namespace {
std::wstring desktopName;  // OnDesktop's choice; empty: the driver's own desktop
}  // namespace

// Only one name is held: a second OnDesktop overwrites it, and the first destructor to run clears
// it for both.
OnDesktop::OnDesktop(const std::wstring& name) { desktopName = name; }
OnDesktop::~OnDesktop() { desktopName.clear(); }
// Null when no other desktop was chosen, else a pointer into desktopName, valid until the name
// changes.
const wchar_t* startDesktop() { return desktopName.empty() ? nullptr : desktopName.c_str(); }

// On the driver's desktop every matching window is listed; on another desktop the result holds at
// most one window, the active window of the program's main thread.
std::vector<HWND> topWindows(DWORD pid, const wchar_t* cls) {
  TopSearch s{pid, cls, {}};
  if (desktopName.empty()) {
    EnumWindows(collectTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  // Another desktop's windows are not listed here (and attaching a thread of the driver to that desktop
  // leaves the driver's display connection unusable once the desktop ends): the program's active
  // window, as its main thread's input state tells, is its top window there.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = mainThreadOf(pid);
  if (thread && GetGUIThreadInfo(thread, &info) && info.hwndActive) {
    HWND top = info.hwndActive;
    if (!cls || className(top) == cls) s.found.push_back(top);
  }
  return s.found;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> out;
  // Direct children only, in the order GW_HWNDNEXT walks them.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

HWND findDescendant(HWND parent, int id, const wchar_t* cls) {
  DescendantSearch s{id, cls, nullptr};
  EnumChildWindows(parent, findInTree, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The lambda keeps the first match of the latest poll, so found stays null only when no poll found
// a window before the limit.
HWND waitWindow(DWORD pid, const wchar_t* cls, Duration limit) {
  HWND found = nullptr;
  waitUntil(
      [&] {
        auto all = topWindows(pid, cls);
        found = all.empty() ? nullptr : all.front();
        return found != nullptr;
      },
      limit);
  if (!found) throw std::runtime_error("no window of class " + narrow(cls) + " appeared");
  return found;
}

LRESULT sendTo(HWND w, UINT msg, WPARAM wp, LPARAM lp, Duration limit) {
  DWORD_PTR result = 0;
  // The count of limit is passed as milliseconds. A timeout, a hung target or a failed call all
  // throw, so a returned value is always the target's answer.
  if (!SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, static_cast<UINT>(limit.count()), &result)) {
    throw std::runtime_error("message " + hex(msg) + " was not answered in time");
  }
  return static_cast<LRESULT>(result);
}

void postTo(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Returns once the message is queued; the target handles it later, so callers that need its
  // effect must wait for it.
  if (!PostMessageW(w, msg, wp, lp)) throw std::runtime_error("PostMessageW failed for " + hex(msg));
}

void sendCommand(HWND main, int id, int code, HWND from) {
  sendTo(main, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
}

void postCommand(HWND main, int id, int code, HWND from) {
  postTo(main, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
}

// Posted, so the driver does not wait while the click runs, for example while a modal box it opens
// stays open.
void click(HWND button) { postTo(button, BM_CLICK); }

void setText(HWND edit, const std::wstring& s) {
  // Sent, so the text is in the edit when this returns.
  sendTo(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

// Each char is posted as WM_CHAR with a repeat count of 1. The edit's length is then polled until
// it has grown by at least the typed count; with 3 chars before and "Q2" typed, it waits for 5 or
// more.
void typeChars(HWND edit, const std::wstring& s) {
  size_t before = text(edit).size();
  for (wchar_t c : s) postTo(edit, WM_CHAR, c, 1);
  if (!waitUntil([&] { return text(edit).size() >= before + s.size(); })) {
    throw std::runtime_error("the typed characters did not arrive");
  }
}

void selectCombo(HWND combo, int index, bool wait) {
  // Setting the selection by message raises no notification, so the parent is sent or posted the
  // CBN_SELCHANGE WM_COMMAND directly. wait chooses between returning after the parent has handled
  // it or returning at once.
  sendTo(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
  HWND parent = GetParent(combo);
  if (wait) {
    sendCommand(parent, controlId(combo), CBN_SELCHANGE, combo);
  } else {
    postCommand(parent, controlId(combo), CBN_SELCHANGE, combo);
  }
}

std::vector<std::wstring> comboItems(HWND combo) {
  std::vector<std::wstring> out;
  // For each item the length is asked first, so the buffer holds the text and its terminator; the
  // terminator is then cut off.
  auto n = static_cast<int>(sendTo(combo, CB_GETCOUNT));
  for (int i = 0; i < n; ++i) {
    auto length = static_cast<int>(sendTo(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
    std::wstring item(static_cast<size_t>(length) + 1, L'\0');
    sendTo(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(length));
    out.push_back(item);
  }
  return out;
}

int comboSelection(HWND combo) { return static_cast<int>(sendTo(combo, CB_GETCURSEL)); }

// SendInput goes to the foreground window, so top is brought forward first; the result of the 3 s
// wait is not checked. Keys go down and up in nesting order: Ctrl down, key down, key up, Ctrl up.
void typeKey(HWND top, UINT key, bool ctrl) {
  if (GetForegroundWindow() != top) {
    SetForegroundWindow(top);
    waitUntil([&] { return GetForegroundWindow() == top; }, 3s);
  }
  std::vector<INPUT> keys;
  auto add = [&](UINT vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(vk);
    // The scan code is mapped from the virtual key (map type 0), so the target receives both
    // codes.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(in);
  };
  if (ctrl) add(VK_CONTROL, false);
  add(key, false);
  add(key, true);
  if (ctrl) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void movePointer(POINT at) {
  SetCursorPos(at.x, at.y);
  // A relative move of nothing makes the system deliver the move to the window under the pointer.
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &in, sizeof in);
}

HCURSOR shownCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// Posted straight to w, whatever window is in the foreground. lParam carries repeat count 1 and
// the scan code in bits 16 to 23; the key-up adds bits 30 and 31, the previous-state and
// transition flags.
void pressKey(HWND w, UINT vk) {
  UINT scan = MapVirtualKeyW(vk, 0);
  postTo(w, WM_KEYDOWN, vk, 1 | (scan << 16));
  postTo(w, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
}

// ---- message boxes and file dialogs ----

bool Box::has(int id) const {
  // Linear scan of the buttons that currentBox recorded.
  for (int b : buttons) {
    if (b == id) return true;
  }
  return false;
}

// Takes the first #32770 window of the process that has a control with id 0xFFFF, skipping windows
// of another owner when owner is non-null. buttons lists those of IDOK, IDCANCEL, IDYES and IDNO
// that exist and are visible, in that order.
std::optional<Box> currentBox(DWORD pid, HWND owner) {
  for (HWND w : topWindows(pid, L"#32770")) {
    if (owner && ownerOf(w) != owner) continue;
    HWND message = GetDlgItem(w, 0xFFFF);
    if (!message) continue;
    Box box;
    box.window = w;
    box.title = text(w);
    box.message = text(message);
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
      HWND b = GetDlgItem(w, id);
      if (b && IsWindowVisible(b)) box.buttons.push_back(id);
    }
    return box;
  }
  return std::nullopt;
}

Box waitBox(DWORD pid, HWND owner, Duration limit) {
  std::optional<Box> box;
  // The lambda stores each poll's result, so after a timeout box is empty and the throw follows.
  waitUntil([&] { return (box = currentBox(pid, owner)).has_value(); }, limit);
  if (!box) throw std::runtime_error("no message box appeared");
  return *box;
}

// An id the box lacks throws before anything is clicked. click only posts, so this then waits
// until the box is destroyed or hidden.
void answer(const Box& box, int id) {
  HWND button = GetDlgItem(box.window, id);
  if (!button) throw std::runtime_error("the message box has no button " + std::to_string(id));
  click(button);
  if (!waitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); })) {
    throw std::runtime_error("the message box stayed open after its button was pressed");
  }
}

// A dialog counts as a file dialog only if it has an Edit descendant with id 0x47c; the first such
// window of the latest poll is returned.
HWND waitFileDialog(DWORD pid, Duration limit) {
  HWND found = nullptr;
  waitUntil(
      [&] {
        for (HWND w : topWindows(pid, L"#32770")) {
          if (findDescendant(w, 0x47c, L"Edit")) {
            found = w;
            return true;
          }
        }
        return false;
      },
      limit);
  if (!found) throw std::runtime_error("no file dialog appeared");
  return found;
}

// The path is sent, so it is in the box before OK is posted; this returns without waiting for the
// dialog to close.
void fillFileDialog(HWND dialog, const std::wstring& path) {
  HWND name = findDescendant(dialog, 0x47c, L"Edit");
  if (!name) throw std::runtime_error("the file dialog has no file-name box");
  setText(name, path);
  HWND ok = GetDlgItem(dialog, IDOK);
  if (!ok) throw std::runtime_error("the file dialog has no button 1");
  click(ok);
}

}  // namespace e2e
