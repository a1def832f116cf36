#pragma once
// The main window as data: its texts, its controls in creation order (ids, window classes, texts,
// styles), the items of its three selectors and where every control sits at a given client size.
// The Windows side creates and places exactly what these tables say.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/edition.h"
#include "app/shell_port.h"
#include "skyrill_version.h"

namespace sky {

inline constexpr std::string_view versionText = SKYRILL_VERSION " Development Preview";
inline constexpr std::string_view windowClassName = "SkyrillDesktop";

// "Skyrill by Halvorn | Standard" or "... | X1ZD Limited Edition".
std::string editionTitle(Edition e);
// The caption: edition title, " | ", version.
std::string windowTitle(Edition e);

struct ControlSpec {
  Control id;
  std::string className;
  std::string text;
  uint32_t style;  // WS_CHILD | WS_VISIBLE are added when the control is created
};

// The controls created before the results list, in creation order (also the Tab order). Buttons
// are owner-drawn in theme mode: `ownerDrawn` replaces their low four style bits by BS_OWNERDRAW.
std::vector<ControlSpec> mainControls(Edition e);
// The summary line, created after the results list.
ControlSpec summaryControl();
uint32_t ownerDrawn(uint32_t buttonStyle);

// Items of a selector (band, view or log status box), in order. The same list fills the box and
// turns its selected index back into a text, so the two can never disagree. Other ids: no items.
std::vector<std::string> selectorItems(Control id, Edition e);

// A control's place in 96-DPI units.
struct Place {
  Control id;
  int x, y, width, height;
  bool operator==(const Place&) const = default;
};

// Every control's place for a client area of `width` x `height` units.
std::vector<Place> layoutPlaces(int width, int height);

// A 96-DPI length at `dpi`, by integer division; `positive` lengths of 0 or less count as 1 first.
int scaled(int units, int dpi);
int scaledSize(int units, int dpi);
// Pixels back to 96-DPI units.
int unscaled(int pixels, int dpi);
// The logical DPI to use for a reported value: 96 to 480 is kept, anything else gives 96.
int usableDpi(int reported);

// The smallest size the window may be dragged to, in units.
inline constexpr int minTrackWidth = 900;
inline constexpr int minTrackHeight = 560;
// The window's initial size, in units.
inline constexpr int initialWidth = 980;
inline constexpr int initialHeight = 700;

// A screen rectangle in pixels (the window, or the work area of a monitor).
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};
struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The minimum tracking size at `dpi` in pixels, each side no larger than the work area's, so that
// the window can always be made to fit the screen it is on. Where the work area is unknown (empty),
// the sizes above apply unchanged.
PixelSize minTrackPixels(int dpi, const ScreenRect& workArea);
// The window moved and, where it is larger, shrunk into the work area; unchanged when it fits
// (or the work area is unknown).
ScreenRect fitInto(const ScreenRect& window, const ScreenRect& workArea);

}  // namespace sky
