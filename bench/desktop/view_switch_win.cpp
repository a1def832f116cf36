// Times the view switches of a running Skyrill.exe, as the view box does them: for each view, the
// selection is set and the window is sent the box's CBN_SELCHANGE command. SendMessageW returns when
// the window has handled it, so each figure covers the refresh, the table's load into the list and
// the summary line. The band box is set to 144 MHz first. Prints one line per view with the milliseconds and the summary line's text.
//   skyrill_view_bench.exe [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int rounds = argc > 1 ? _wtoi(argv[1]) : 1;
  HWND main = FindWindowW(L"SkyrillDesktop", nullptr);
  if (!main) {
    std::fprintf(stderr, "no Skyrill window\n");
    return 1;
  }
  // One band (144 MHz), so that "Find New Initials" has the selection it needs.
  SendMessageW(GetDlgItem(main, 5), CB_SETCURSEL, 3, 0);
  HWND box = GetDlgItem(main, 19);
  HWND summary = GetDlgItem(main, 12);
  int views = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < views; ++i) {
      SendMessageW(box, CB_SETCURSEL, i, 0);
      double start = now();
      SendMessageW(main, WM_COMMAND, MAKEWPARAM(19, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
      double ms = now() - start;
      std::wstring line = text(summary);
      std::printf("%8.1f ms  %ls\n", ms, line.c_str());
    }
  }
  return 0;
}
