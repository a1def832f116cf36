#pragma once
// The diagnostics log of the desktop program: a new UTF-8 file in the user's temporary folder at
// every start, one timestamped line per start-up stage, flushed to disk after every write so the
// log outlives a crash that follows.
#include <functional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "base/error.h"
#include "platform/file.h"

namespace sky {

// RFC 3339 in UTC with up to nine fraction digits, trailing zeros of the fraction dropped (and the
// point with them): 2025-03-14T09:26:53.589793238Z, 2025-03-14T09:26:53Z.
std::string rfc3339(utcTime t);

class DiagnosticsLog {
 public:
  // Creates "<folder>/Skyrill-<edition>-<digits>.log" exclusively (and the folder with its
  // parents), drawing new digits from `digits` when the name is taken.
  Error open(const std::string& folder, std::string_view edition, const std::function<std::string()>& digits);
  bool isOpen() const { return file_.isOpen(); }
  // The full path; empty while no log is open.
  const std::string& path() const { return path_; }

  // A stage line: timestamp, space, text, LF. Nothing happens while no log is open.
  void line(utcTime now, std::string_view text);
  // Text written as it is (trace blocks).
  void raw(std::string_view text);
  void close();

 private:
  platform::File file_;
  std::string path_;
};

// The log's folder below the temporary folder.
inline constexpr std::string_view diagnosticsFolderName = "Halvorn-Skyrill-Diagnostics";

}  // namespace sky
