#pragma once
// The status vocabulary shared by every view, and the status of one QSO by its propagation.
#include <array>
#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace sky {

// In the order of the status selector; "All" selects every row and is never a cell value.
inline constexpr std::array<std::string_view, 11> statuses = {
    "All",
    "Worked",
    "Not in imported EME log",
    "Review propagation",
    "Insufficient EME history",
    "Review log",
    "Non-EME only",
    "Band unknown",
    "Select audit station",
    "Not in selected period",
    "Review QSO date/time",
};

namespace status {
inline constexpr std::string_view all = statuses[0];
inline constexpr std::string_view worked = statuses[1];
inline constexpr std::string_view notInLog = statuses[2];
inline constexpr std::string_view reviewPropagation = statuses[3];
inline constexpr std::string_view insufficient = statuses[4];
inline constexpr std::string_view reviewLog = statuses[5];
inline constexpr std::string_view nonEME = statuses[6];
inline constexpr std::string_view bandUnknown = statuses[7];
inline constexpr std::string_view selectStation = statuses[8];
inline constexpr std::string_view notInPeriod = statuses[9];
inline constexpr std::string_view reviewDateTime = statuses[10];
}  // namespace status

// True when the propagation, normalised, is exactly "EME".
bool isEME(const contact& c);

// "Worked" for EME, "Non-EME only" for any other propagation, "Review log" for a blank one.
std::string_view statusOf(const contact& c);

}  // namespace sky
