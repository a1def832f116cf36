// Times the view switches of a running Skyrill.exe, as the view box does them: for each view, the
// selection is set and the window is sent the box's CBN_SELCHANGE command. SendMessageW returns when
// the window has handled it, so each figure covers the refresh, the table's load into the list and
// the summary line's new text. The band box is set to 144 MHz first. Each view is switched to ROUNDS
// times; one line per view gives the fastest and slowest switch and the summary line's text.
//   skyrill_view_bench.exe [ROUNDS]
//   skyrill_view_bench.exe sort [ROUNDS]
// "sort" shows "Station QSO log" of all bands and times header clicks on its first column (ascending, descending,
// ...): the button-up of a click made with sent mouse messages returns when the list has asked the
// window to sort and the window has done so.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ids.h"

namespace {

using sky::Control;
using sky::idOf;

std::wstring text(HWND h) {
  DWORD_PTR n = 0;
  SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 60000, &n);
  std::wstring out(n + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(out.data()), SMTO_ABORTIFHUNG, 60000, &got);
  out.resize(got);
  return out;
}

double now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Milliseconds of one view switch to view `i`.
double switchTo(HWND main, HWND box, int i) {
  SendMessageW(box, CB_SETCURSEL, i, 0);
  double start = now();
  SendMessageW(main, WM_COMMAND, MAKEWPARAM(idOf(Control::view), CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
  return now() - start;
}

void views(HWND main, int rounds) {
  HWND box = GetDlgItem(main, idOf(Control::view));
  HWND summary = GetDlgItem(main, idOf(Control::summary));
  int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  std::vector<std::vector<double>> times(static_cast<size_t>(count));
  std::vector<std::wstring> lines(static_cast<size_t>(count));
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < count; ++i) {
      times[static_cast<size_t>(i)].push_back(switchTo(main, box, i));
      lines[static_cast<size_t>(i)] = text(summary);
    }
  }
  for (int i = 0; i < count; ++i) {
    const auto& t = times[static_cast<size_t>(i)];
    std::printf("%8.1f ms min %8.1f ms max  %ls\n", *std::min_element(t.begin(), t.end()),
                *std::max_element(t.begin(), t.end()), lines[static_cast<size_t>(i)].c_str());
  }
}

void sorts(HWND main, int rounds) {
  HWND box = GetDlgItem(main, idOf(Control::view));
  SendMessageW(GetDlgItem(main, idOf(Control::band)), CB_SETCURSEL, 0, 0);  // "All bands": the whole log
  switchTo(main, box, 1);  // "Station QSO log"
  std::printf("%ls\n", text(GetDlgItem(main, idOf(Control::summary))).c_str());
  HWND list = GetDlgItem(main, idOf(Control::results));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  // The middle of the first header item: the header's own client coordinates.
  RECT first{};
  GetClientRect(header, &first);
  LPARAM at = MAKELPARAM(20, (first.bottom - first.top) / 2);
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    SendMessageW(header, WM_MOUSEMOVE, 0, at);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    double start = now();
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    times.push_back(now() - start);
    std::printf("%8.1f ms  sort %s\n", times.back(), round % 2 ? "descending" : "ascending");
  }
  std::printf("%8.1f ms min %8.1f ms max  header sort\n", *std::min_element(times.begin(), times.end()),
              *std::max_element(times.begin(), times.end()));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool sort = argc > 1 && std::wstring(argv[1]) == L"sort";
  int rounds = argc > (sort ? 2 : 1) ? _wtoi(argv[sort ? 2 : 1]) : 1;
  if (rounds < 1) rounds = 1;
  HWND main = FindWindowW(L"SkyrillDesktop", nullptr);
  if (!main) {
    std::fprintf(stderr, "no Skyrill window\n");
    return 1;
  }
  if (sort) {
    sorts(main, rounds);
  } else {
    // One band (144 MHz), so that "Find New Initials" has the selection it needs.
    SendMessageW(GetDlgItem(main, idOf(Control::band)), CB_SETCURSEL, 3, 0);
    views(main, rounds);
  }
  return 0;
}
