#pragma once
// The demonstration workspace: a small made-up station log with directory evidence of every kind and
// one saved operating event, generated deterministically and then imported through the same steps as
// the desktop program's commands, so that it looks like a workspace an operator built. Callsigns use
// the Q prefix, which no country holds.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky::bench {

inline constexpr std::string_view kDemoStation = "Q9DEMO";
inline constexpr std::string_view kDemoEvent = "Spring EME Contest";

// One input file of the demonstration, as it is written next to the workspace.
struct DemoFile {
  std::string name;
  std::string bytes;
};

// The logs and lists the demonstration workspace is made from: the station's ADIF log and contest log,
// X1ZD's log (for the SKIM comparison), a band list, an EME-tagged list, another station's ADIF log,
// another station's contest log, a general lookup list and a SKIM candidate text. Always the same bytes.
std::vector<DemoFile> demoFiles();

// The workspace made by importing those files in that order (own logs as the station's QSOs, the rest
// as directory evidence or the general lookup) and saving the event kDemoEvent.
Result<workspace> demoWorkspace(const std::vector<DemoFile>& files);

// The X1ZD edition's reference seed, made the same way from files of its own: X1ZD's ADIF log and
// contest log, band lists of 144 and 432 MHz, an EME-tagged list and another station's ADIF log,
// with the saved event kSeedEvent.
inline constexpr std::string_view kSeedStation = "X1ZD";
inline constexpr std::string_view kSeedEvent = "X1ZD EME weekends 2024";
std::vector<DemoFile> seedFiles();
Result<workspace> seedWorkspace(const std::vector<DemoFile>& files);

}  // namespace sky::bench
