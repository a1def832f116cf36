#include "app/main_window.h"

#include <algorithm>

#include "analysis/status.h"
#include "app/views.h"
#include "platform/windows_values.h"
#include "workspace/fields.h"

namespace sky {

namespace {
constexpr uint32_t pushButton = win::wsTabStop;
constexpr uint32_t textBox = win::wsBorder | win::wsTabStop | win::esAutoHScroll;
constexpr uint32_t readOnlyBox = textBox | win::esReadOnly;
constexpr uint32_t dropList = win::wsVScroll | win::wsTabStop | win::cbsDropDownList;
constexpr uint32_t iconLabel = win::ssIcon;
}  // namespace

std::string editionTitle(Edition e) {
  return e == Edition::x1zd ? "Skyrill by Halvorn | X1ZD Limited Edition" : "Skyrill by Halvorn | Standard";
}

std::string windowTitle(Edition e) { return editionTitle(e) + " | " + std::string(versionText); }

std::vector<ControlSpec> mainControls(Edition e) {
  bool x1zd = e == Edition::x1zd;
  return {
      {27, "STATIC", "", iconLabel},
      {1, "STATIC", editionTitle(e) + " \u2014 " + std::string(versionText), 0},
      {2, "STATIC", "Station callsign", 0},
      {3, "EDIT", x1zd ? std::string(fixedStation) : "", x1zd ? readOnlyBox : textBox},
      {4, "STATIC", "Band (MHz)", 0},
      {5, "COMBOBOX", "", dropList},
      {28, "BUTTON", "Scope: All historical data (UTC)", pushButton},
      {18, "STATIC", "View / dataset", 0},
      {19, "COMBOBOX", "", dropList},
      {20, "STATIC", "Call / grid", 0},
      {21, "EDIT", "", textBox},
      {22, "STATIC", "Log status", 0},
      {23, "COMBOBOX", "", dropList},
      {24, "BUTTON", "Refresh view", pushButton},
      {25, "BUTTON", "Selected details", pushButton},
      {26, "BUTTON", "Review propagation", pushButton},
      {6, "BUTTON", "Open snapshot...", pushButton},
      {7, "BUTTON", "Import ADIF...", pushButton},
      {8, "BUTTON", "Import Cabrillo...", pushButton},
      {9, "BUTTON", "Save snapshot...", pushButton},
      {10, "BUTTON", "Station QSO log", pushButton},
      {13, "BUTTON", "Find New Initials", pushButton},
      {14, "BUTTON", x1zd ? "SKIM" : "Help", pushButton},
      {15, "BUTTON", "Export view CSV", pushButton},
      {17, "BUTTON", "Import band list...", pushButton},
      {16, "STATIC", "New empty workspace; no database bundled", 0},
  };
}

ControlSpec summaryControl() {
  return {12, "STATIC", "Select a station and band. Open a snapshot or import a log.", 0};
}

uint32_t ownerDrawn(uint32_t buttonStyle) { return (buttonStyle & ~win::bsTypeMask) | win::bsOwnerDraw; }

std::vector<std::string> selectorItems(Control id, Edition e) {
  std::vector<std::string> items;
  switch (id) {
    case Control::band:
      items.emplace_back("All bands");
      for (std::string_view b : bands) items.emplace_back(b);
      break;
    case Control::view:
      items = viewNames(e);
      break;
    case Control::logStatus:
      for (std::string_view s : statuses) items.emplace_back(s);
      break;
    default:
      break;
  }
  return items;
}

std::vector<Place> layoutPlaces(int W, int H) {
  std::vector<Place> p = {
      {27, 16, 8, 34, 34},        {1, 60, 10, W - 76, 28},    {2, 16, 46, 135, 24},
      {3, 152, 44, 140, 28},      {4, 310, 46, 95, 24},       {5, 405, 44, 130, 240},
      {28, 550, 44, W - 566, 28}, {18, 16, 84, 100, 24},      {19, 115, 82, 290, 240},
      {20, 420, 84, 100, 24},     {21, 520, 82, W - 536, 28}, {22, 16, 122, 100, 24},
      {23, 115, 120, 290, 240},   {24, 420, 120, 110, 28},    {25, 540, 120, 140, 28},
  };
  int slot = (W - 32) / 5;
  const int rows[2][5] = {{6, 7, 8, 9, 17}, {10, 13, 14, 15, 26}};
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 5; ++i) p.push_back({rows[r][i], 16 + i * slot, 160 + 40 * r, slot - 6, 32});
  }
  p.push_back({16, 16, 240, W - 32, 26});
  p.push_back({11, 16, 270, W - 32, H - 338});
  p.push_back({12, 16, H - 58, W - 32, 52});
  return p;
}

PixelSize minTrackPixels(int dpi, const ScreenRect& work) {
  PixelSize size{scaled(minTrackWidth, dpi), scaled(minTrackHeight, dpi)};
  if (work.width() > 0) size.width = std::min(size.width, work.width());
  if (work.height() > 0) size.height = std::min(size.height, work.height());
  return size;
}

ScreenRect fitInto(const ScreenRect& window, const ScreenRect& work) {
  if (work.width() <= 0 || work.height() <= 0) return window;
  const int width = std::min(window.width(), work.width());
  const int height = std::min(window.height(), work.height());
  const int left = std::clamp(window.left, work.left, work.right - width);
  const int top = std::clamp(window.top, work.top, work.bottom - height);
  return {left, top, left + width, top + height};
}

int scaled(int units, int dpi) { return units * dpi / 96; }
int scaledSize(int units, int dpi) { return scaled(units <= 0 ? 1 : units, dpi); }
int unscaled(int pixels, int dpi) { return pixels * 96 / dpi; }
int usableDpi(int reported) { return reported >= 96 && reported <= 480 ? reported : 96; }

}  // namespace sky
