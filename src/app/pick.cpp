#include "app/pick.h"

#include <cstdio>

#include "platform/windows_values.h"

namespace sky {

namespace {

Result<std::string> refused(const char* text) {
  Result<std::string> r;
  r.error = Error::of(text);
  return r;
}

// The folder part of a chosen path, keeping the separator of a root ("C:\", "/").
std::string folderOf(const std::string& path, size_t separator) {
  if (separator == 0 || path[separator - 1] == ':') return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

}  // namespace

fileFilter filterFor(const std::string& kind) {
  if (kind == "adi") return {"ADIF files (*.adi;*.adif)", "*.adi;*.adif"};
  if (kind == "log") return {"Cabrillo files (*.log;*.cbr;*.txt)", "*.log;*.cbr;*.txt"};
  if (kind == "txt") return {"Text files (*.txt)", "*.txt"};
  if (kind == "json") return {"Saved EME database (*.json)", "*.json"};
  return {"CSV files (*.csv)", "*.csv"};
}

std::string proposedName(const std::string& kind) { return "Skyrill_snapshot." + kind; }

unsigned pickFlags(PickMode mode) {
  constexpr unsigned always = win::ofnExplorer | win::ofnPathMustExist | win::ofnNoChangeDir | win::ofnHideReadOnly;
  return always | (mode == PickMode::save ? win::ofnOverwritePrompt : win::ofnFileMustExist);
}

Error pickFailure(unsigned code) {
  char text[48];
  std::snprintf(text, sizeof text, "File selection failed: %x", code);
  return Error::of(text);
}

Result<std::string> pickLocal(App& app, PickMode mode, const std::string& kind) {
  Result<std::string> chosen;
  {
    ModalScope modal(app);
    chosen = app.port.pick(mode, kind);
  }
  if (!chosen.ok() || chosen.value.empty()) return chosen;
  const std::string& path = chosen.value;
  if (!app.env.local(path)) return refused("Select a local or removable-drive file");

  if (mode == PickMode::open) {
    Result<std::string> resolved = app.env.resolveLinks(path);
    if (!resolved.ok()) return resolved;
    if (!app.env.local(resolved.value)) return refused("Resolved file is not local");
    return resolved;
  }
  // A file to be written need not exist yet: its folder is what links may lead elsewhere.
  size_t separator = path.find_last_of("/\\");
  // A bare name only passes a rule that takes every path as local (the command line's): it stays
  // relative to the current folder.
  if (separator == std::string::npos) return chosen;
  Result<std::string> folder = app.env.resolveLinks(folderOf(path, separator));
  if (!folder.ok()) return folder;
  if (!app.env.local(folder.value)) return refused("Output folder is not local");
  // Joined with the separator the dialog used.
  std::string& out = folder.value;
  if (out.empty() || (out.back() != '\\' && out.back() != '/')) out.push_back(path[separator]);
  out += path.substr(separator + 1);
  return folder;
}

}  // namespace sky
