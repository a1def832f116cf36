/*
 * Describes the main window as plain data: its titles, its controls in creation order, the items
 * of its selectors and each control's place at a client size in 96-DPI units. DPI helpers turn
 * those units into pixels and back. minTrackPixels and fitInto keep the window within its
 * monitor's work area. The edition changes the title, the station box (fixed text and read-only in
 * x1zd) and one button's caption.
 */
#include "app/main_window.h"

#include <algorithm>

#include "analysis/status.h"
#include "app/view_names.h"
#include "platform/windows_values.h"
#include "workspace/fields.h"

namespace sky {

namespace {
// No button-type bit is set, so the type bits hold the plain push button (BS_PUSHBUTTON is zero)
// until ownerDrawn swaps them.
constexpr uint32_t pushButton = win::wsTabStop;
constexpr uint32_t textBox = win::wsBorder | win::wsTabStop | win::esAutoHScroll;
// The read-only box keeps its border and tab stop, so it can still be focused and its text
// selected.
constexpr uint32_t readOnlyBox = textBox | win::esReadOnly;
// The heights of 240 given to the selectors in layoutPlaces leave room for the dropped-down list.
constexpr uint32_t dropList = win::wsVScroll | win::wsTabStop | win::cbsDropDownList;
constexpr uint32_t iconLabel = win::ssIcon;
}  // namespace

std::string editionTitle(Edition e) {
  return e == Edition::x1zd ? "Skyrill by Halvorn | X1ZD Limited Edition" : "Skyrill by Halvorn | Standard";
}

std::string windowTitle(Edition e) { return editionTitle(e) + " | " + std::string(versionText); }

std::vector<ControlSpec> mainControls(Edition e) {
  bool x1zd = e == Edition::x1zd;
  using C = Control;
  return {
      {C::headerIcon, "STATIC", "", iconLabel},
      {C::title, "STATIC", editionTitle(e) + " \u2014 " + std::string(versionText), 0},
      {C::stationLabel, "STATIC", "Station callsign", 0},
      {C::station, "EDIT", x1zd ? std::string(fixedStation) : "", x1zd ? readOnlyBox : textBox},
      {C::bandLabel, "STATIC", "Band (MHz)", 0},
      {C::band, "COMBOBOX", "", dropList},
      {C::scopeButton, "BUTTON", "Scope: All historical data (UTC)", pushButton},
      {C::viewLabel, "STATIC", "View / dataset", 0},
      {C::view, "COMBOBOX", "", dropList},
      {C::searchLabel, "STATIC", "Call / grid", 0},
      {C::search, "EDIT", "", textBox},
      {C::logStatusLabel, "STATIC", "Log status", 0},
      {C::logStatus, "COMBOBOX", "", dropList},
      {C::refresh, "BUTTON", "Refresh view", pushButton},
      {C::details, "BUTTON", "Selected details", pushButton},
      {C::reviewPropagation, "BUTTON", "Review propagation", pushButton},
      {C::openSnapshot, "BUTTON", "Open snapshot...", pushButton},
      {C::importAdif, "BUTTON", "Import ADIF...", pushButton},
      {C::importCabrillo, "BUTTON", "Import Cabrillo...", pushButton},
      {C::saveSnapshot, "BUTTON", "Save snapshot...", pushButton},
      {C::stationLog, "BUTTON", "Station QSO log", pushButton},
      {C::findNewInitials, "BUTTON", "Find New Initials", pushButton},
      {C::helpOrSkim, "BUTTON", x1zd ? "SKIM" : "Help", pushButton},
      {C::exportView, "BUTTON", "Export view CSV", pushButton},
      {C::importBandList, "BUTTON", "Import band list...", pushButton},
      {C::statusLine, "STATIC", "New empty workspace; no database bundled", 0},
  };
}

ControlSpec summaryControl() {
  return {Control::summary, "STATIC", "Select a station and band. Open a snapshot or import a log.", 0};
}

// The type bits are cleared before BS_OWNERDRAW is set; OR-ing it onto a button that already has a
// type would mix the two types.
uint32_t ownerDrawn(uint32_t buttonStyle) { return (buttonStyle & ~win::bsTypeMask) | win::bsOwnerDraw; }

std::vector<std::string> selectorItems(Control id, Edition e) {
  std::vector<std::string> items;
  switch (id) {
    case Control::band:
      // "All bands" takes index 0, so selector index i names bands[i - 1].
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
  using C = Control;
  // The top three rows use fixed x positions. Only the title, the scope button and the "Call /
  // grid" box grow with W, each keeping a 16-unit right margin.
  std::vector<Place> p = {
      {C::headerIcon, 16, 8, 34, 34},
      {C::title, 60, 10, W - 76, 28},
      {C::stationLabel, 16, 46, 135, 24},
      {C::station, 152, 44, 140, 28},
      {C::bandLabel, 310, 46, 95, 24},
      {C::band, 405, 44, 130, 240},
      {C::scopeButton, 550, 44, W - 566, 28},
      {C::viewLabel, 16, 84, 100, 24},
      {C::view, 124, 82, 281, 240},
      {C::searchLabel, 420, 84, 100, 24},
      {C::search, 520, 82, W - 536, 28},
      {C::logStatusLabel, 16, 122, 100, 24},
      {C::logStatus, 124, 120, 281, 240},
      {C::refresh, 420, 120, 110, 28},
      {C::details, 540, 120, 140, 28},
  };
  // The two button rows split the width into five slots with 6 units between buttons. For example,
  // W = 980 gives slot 189, buttons 183 wide at x = 16, 205, 394, 583 and 772.
  int slot = (W - 32) / 5;
  const Control rows[2][5] = {
      {C::openSnapshot, C::importAdif, C::importCabrillo, C::saveSnapshot, C::importBandList},
      {C::stationLog, C::findNewInitials, C::helpOrSkim, C::exportView, C::reviewPropagation}};
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 5; ++i) p.push_back({rows[r][i], 16 + i * slot, 160 + 40 * r, slot - 6, 32});
  }
  p.push_back({C::statusLine, 16, 240, W - 32, 26});
  // The results list takes whatever height is left. For example, H = 700 gives 362 units, from y
  // 270 to 632, with the summary starting at y 642.
  p.push_back({C::results, 16, 270, W - 32, H - 338});
  p.push_back({C::summary, 16, H - 58, W - 32, 52});
  return p;
}

PixelSize minTrackPixels(int dpi, const ScreenRect& work) {
  // For example, dpi 144 gives 1350 x 840. On a 1280 x 720 work area this is cut to 1280 x 720.
  PixelSize size{scaled(minTrackWidth, dpi), scaled(minTrackHeight, dpi)};
  if (work.width() > 0) size.width = std::min(size.width, work.width());
  if (work.height() > 0) size.height = std::min(size.height, work.height());
  return size;
}

ScreenRect fitInto(const ScreenRect& window, const ScreenRect& work) {
  if (work.width() <= 0 || work.height() <= 0) return window;
  const int width = std::min(window.width(), work.width());
  const int height = std::min(window.height(), work.height());
  // Because width is no larger than the work area's, work.right - width is never below work.left,
  // so the clamp bounds are always ordered.
  const int left = std::clamp(window.left, work.left, work.right - width);
  const int top = std::clamp(window.top, work.top, work.bottom - height);
  return {left, top, left + width, top + height};
}

// Integer division truncates: 7 units at 120 DPI gives 8 pixels, not 8.75.
int scaled(int units, int dpi) { return units * dpi / 96; }
int scaledSize(int units, int dpi) { return scaled(units <= 0 ? 1 : units, dpi); }
// A round trip can lose a unit: 8 pixels at 120 DPI give back 6 units, not 7.
int unscaled(int pixels, int dpi) { return pixels * 96 / dpi; }
// Zero and negative reports also give 96, so a value passed through here never makes unscaled
// divide by zero.
int usableDpi(int reported) { return reported >= 96 && reported <= 480 ? reported : 96; }

}  // namespace sky
