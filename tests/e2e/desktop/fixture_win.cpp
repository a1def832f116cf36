// A small window program on which the driver itself is tested: a question box behind a button, an edit,
// a drop-down list, an owner-data list view that sorts on a header click, an Open dialog, a menu item
// with an information box, and a line that shows the environment the program was given. Every reaction
// is written into the status line (id 105), where the driver's tests read it.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum : int { kAsk = 101, kEdit = 102, kCombo = 103, kList = 104, kStatus = 105, kOpen = 106, kEnv = 108 };
constexpr int kHello = 201;
constexpr int kRows = 40;

// Set in wWinMain before createControls, which parents each control to it; status() and the
// handlers find controls through it.
HWND mainWindow;
// The owner-data list keeps no text of its own: fillCell reads each cell from here, and sortBy
// reorders these rows.
std::vector<std::vector<std::wstring>> rows;
// Counts every EN_CHANGE for the life of the process; the driver test's numbers 1, 2 and 4 come
// from it.
int changes = 0;

void status(const std::wstring& s) { SetWindowTextW(GetDlgItem(mainWindow, kStatus), s.c_str()); }

// Only "EDIT", matched exactly in upper case, gets a sunken edge. Every control gets WS_CHILD and
// WS_VISIBLE, and its id travels in the menu parameter.
HWND make(const wchar_t* cls, const wchar_t* text, DWORD style, int id, int x, int y, int w, int h) {
  return CreateWindowExW(cls == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, cls, text,
                         WS_CHILD | WS_VISIBLE | style, x, y, w, h, mainWindow,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Row i is "row" + i, then i * 7 % 40 (row 5 gives "35"), then an empty Long cell, except row 3,
// whose Long cell has 5000 'x'.
void fillRows() {
  for (int i = 0; i < kRows; ++i) {
    rows.push_back({L"row" + std::to_wstring(i), std::to_wstring((i * 7) % kRows),
                    i == 3 ? std::wstring(5000, L'x') : L""});
  }
}

void createControls() {
  make(L"BUTTON", L"Ask", WS_TABSTOP | BS_PUSHBUTTON, kAsk, 10, 10, 80, 26);
  make(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kEdit, 100, 10, 150, 24);
  // The height of 200 includes the drop-down part.
  HWND combo = make(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kCombo, 260, 10, 120, 200);
  for (const wchar_t* item : {L"alpha", L"beta", L"gamma"}) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  make(L"BUTTON", L"Open...", WS_TABSTOP | BS_PUSHBUTTON, kOpen, 390, 10, 80, 26);
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                  LVS_SHOWSELALWAYS,
                              10, 50, 460, 200, mainWindow, reinterpret_cast<HMENU>(kList),
                              GetModuleHandleW(nullptr), nullptr);
  // Unicode format makes the list send LVN_GETDISPINFOW, the only text request proc handles.
  SendMessageW(list, CCM_SETUNICODEFORMAT, TRUE, 0);
  const wchar_t* headers[] = {L"Name", L"Number", L"Long"};
  int widths[] = {100, 80, 60};
  for (int j = 0; j < 3; ++j) {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = const_cast<wchar_t*>(headers[j]);
    col.cx = widths[j];
    col.iSubItem = j;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&col));
  }
  // With LVS_OWNERDATA only the count is stored; each cell's text is asked for through
  // LVN_GETDISPINFOW.
  SendMessageW(list, LVM_SETITEMCOUNT, kRows, 0);
  make(L"STATIC", L"ready", 0, kStatus, 10, 260, 460, 24);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  wchar_t local[MAX_PATH] = {};
  GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  make(L"STATIC", (std::wstring(L"LOCALAPPDATA=") + local + L";TEMP=" + temp).c_str(), 0, kEnv, 10, 290, 460, 24);

  HMENU bar = CreateMenu(), popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, kHello, L"Hello");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&Fixture");
  SetMenu(mainWindow, bar);
}

// Requests without LVIF_TEXT, outside 40 rows and 3 columns, or with no buffer are left
// unanswered. At most cchTextMax - 1 characters are copied and terminated, so row 3's 5000 'x' are
// cut to the buffer.
void fillCell(NMLVDISPINFOW* info) {
  LVITEMW& item = info->item;
  if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iItem >= kRows || item.iSubItem < 0 ||
      item.iSubItem > 2 || !item.pszText || item.cchTextMax < 1) {
    return;
  }
  const std::wstring& s = rows[static_cast<size_t>(item.iItem)][static_cast<size_t>(item.iSubItem)];
  size_t n = std::min(s.size(), static_cast<size_t>(item.cchTextMax) - 1);
  std::copy_n(s.c_str(), n, item.pszText);
  item.pszText[n] = L'\0';
}

// Number compares as integers, other columns as strings, so "row10" sorts before "row2". Rows that
// compare equal keep their order. The list is invalidated because it holds no text to redraw from.
void sortBy(int column) {
  std::stable_sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
    if (column == 1) return std::stoi(a[1]) < std::stoi(b[1]);
    return a[static_cast<size_t>(column)] < b[static_cast<size_t>(column)];
  });
  InvalidateRect(GetDlgItem(mainWindow, kList), nullptr, TRUE);
  status(L"sorted " + std::to_wstring(column));
}

// nMaxFile is counted in characters, matching the 32768-character buffer. A false return from
// GetOpenFileNameW, such as Cancel, is reported as "cancelled".
void openFile() {
  wchar_t path[32768] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = mainWindow;
  ofn.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files\0*.*\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = 32768;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  status(GetOpenFileNameW(&ofn) ? std::wstring(L"open: ") + path : L"open: cancelled");
}

void onCommand(int id, int code) {
  switch (id) {
    case kAsk: {
      // The box runs its own modal loop inside this handler; the status is written only after it
      // closes, with r being IDYES or IDNO.
      int r = MessageBoxW(mainWindow, L"Proceed with the fixture question?", L"Fixture",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
      status(L"answer " + std::to_wstring(r));
      break;
    }
    case kEdit:
      if (code == EN_CHANGE) {
        wchar_t buffer[256] = {};
        GetWindowTextW(GetDlgItem(mainWindow, kEdit), buffer, 256);
        // Text longer than 255 characters is cut in the status line.
        status(L"edit " + std::to_wstring(++changes) + L": " + buffer);
      }
      break;
    case kCombo:
      if (code == CBN_SELCHANGE) {
        HWND combo = GetDlgItem(mainWindow, kCombo);
        auto i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        wchar_t buffer[64] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        status(std::wstring(L"combo: ") + buffer);
      }
      break;
    case kOpen:
      openFile();
      break;
    case kHello:
      MessageBoxW(mainWindow, L"Hello from the menu", L"Fixture", MB_OK | MB_ICONINFORMATION);
      status(L"hello closed");
      break;
    default:
      break;
  }
}

LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      onCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->idFrom == kList && hdr->code == LVN_GETDISPINFOW) fillCell(reinterpret_cast<NMLVDISPINFOW*>(lp));
      // A header click gives the clicked column as iSubItem, which becomes the sort column.
      if (hdr->idFrom == kList && hdr->code == LVN_COLUMNCLICK) sortBy(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(w, msg, wp, lp);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // The process is marked DPI aware so the system does not scale its windows and the controls keep
  // the coordinates they were given.
  SetProcessDPIAware();
  // The list-view class must be registered before createControls makes the list.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"SkyrillE2EFixture";
  RegisterClassExW(&wc);
  // The rows must exist before the list is created and starts asking for cells.
  fillRows();
  mainWindow = CreateWindowExW(0, L"SkyrillE2EFixture", L"Driver fixture", WS_OVERLAPPEDWINDOW, 40, 40, 500,
                               380, nullptr, nullptr, instance, nullptr);
  createControls();
  ShowWindow(mainWindow, SW_SHOW);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    // IsDialogMessageW gives this ordinary window dialog-style Tab movement between WS_TABSTOP
    // controls, which the driver's Tab test depends on.
    if (!IsDialogMessageW(mainWindow, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  return 0;
}
