#pragma once
// The edition a program was built for. The core is built once and serves both, so the edition is a
// value the shell passes in rather than a compile-time switch.
#include <string>
#include <string_view>

namespace sky {

enum class Edition { standard, x1zd };

// "standard" or "x1zd": the name in the profile folder, the mutex and the diagnostics file.
inline std::string_view editionId(Edition e) { return e == Edition::x1zd ? "x1zd" : "standard"; }

// The mutex an edition's desktop program holds while it runs and its installer while it works, so that
// neither works beside the other: "Local\Halvorn.Skyrill.<edition id>".
inline std::string lockName(std::string_view editionId) { return "Local\\Halvorn.Skyrill." + std::string(editionId); }

// The transmitting station the x1zd edition is fixed to.
inline constexpr std::string_view fixedStation = "X1ZD";

}  // namespace sky
