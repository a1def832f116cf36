// Screenshots through the harness's helper (tests/e2e/desktop/run.sh), with a record of the texts shown.
#include <cstdio>
#include <stdexcept>

#include "driver.h"

namespace e2e {
namespace {

std::string hex(unsigned rgb) {
  char s[8];
  std::snprintf(s, sizeof s, "#%06X", rgb & 0xFFFFFFu);
  return s;
}

BOOL CALLBACK addControlText(HWND child, LPARAM lp) {
  if (!IsWindowVisible(child)) return TRUE;
  std::string t = narrow(text(child));
  for (char& c : t) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  *reinterpret_cast<std::string*>(lp) += narrow(className(child)) + " " + std::to_string(controlId(child)) + ": " + t + "\n";
  return TRUE;
}

// The window's title, then one line per visible control: its class, id and text.
std::string shownTexts(HWND window) {
  std::string out = "title: " + narrow(text(window)) + "\n";
  EnumChildWindows(window, addControlText, reinterpret_cast<LPARAM>(&out));
  return out;
}

}  // namespace

// The harness watches SKYRILL_SHOT_REQUESTS: a file "<name>.req" of key=value lines asks it to save a
// window as <name>.png under SKYRILL_SCREENSHOTS; it removes the request when done. "xid" names the
// window's X window (Wine keeps it as a window property), "crop" the same area of the screen for when
// the X window cannot be read, "caption" the bar to draw above it and "title" its text.
bool screenshot(HWND window, const std::string& name, const Caption& caption) {
  std::wstring requests = env(L"SKYRILL_SHOT_REQUESTS");
  std::wstring shots = env(L"SKYRILL_SCREENSHOTS");
  if (requests.empty() || shots.empty()) return false;
  Rect client = clientRect(window);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  int menu = GetMenu(window) ? GetSystemMetrics(SM_CYMENU) : 0;
  int dpi = screenDpi();
  auto xid = reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
  std::string request =
      "xid=" + (xid ? std::to_string(xid) : std::string()) + "\n" +
      "crop=" + std::to_string(client.width()) + "x" + std::to_string(client.height() + menu) + "+" +
      std::to_string(origin.x) + "+" + std::to_string(origin.y - menu) + "\n" +
      "caption=" + std::to_string(30 * dpi / 96) + " " + hex(caption.background) + " " + hex(caption.text) + " " +
      std::to_string(12 * dpi / 96) + " " + (caption.sizable ? "sizable" : "close") + "\n" +
      "title=" + narrow(text(window)) + "\n";
  std::wstring base = join(requests, wide(name));
  std::wstring png = join(shots, wide(name) + L".png");
  DeleteFileW(png.c_str());
  writeFile(join(shots, wide(name) + L".txt"), shownTexts(window));
  writeFile(base + L".part", request);
  if (!MoveFileExW((base + L".part").c_str(), (base + L".req").c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw std::runtime_error("cannot ask for screenshot " + name);
  }
  if (!waitUntil([&] { return !exists(base + L".req"); }, 20s) || !exists(png)) {
    throw std::runtime_error("screenshot " + name + " was not taken");
  }
  return true;
}

}  // namespace e2e
