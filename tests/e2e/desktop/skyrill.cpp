/*
 * Locates builds and tools through environment variables, starts a build in a case folder, waits
 * for its start-up through the diagnostics log, and turns the query tool's output into a Table to
 * compare with the list view. A Skyrill records the log files present before it starts, so
 * logPath, logLines and waitLogLine see only the log its own start wrote. waitReady must run
 * before main() or control() can return a window, and close() posts WM_CLOSE only to that window.
 * queryTable runs the query tool twice: once for the summary line, once as CSV for headers and
 * cells.
 */
#include "skyrill.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "app/theme.h"

namespace e2e {

namespace {

// Empty when the variable is unset or names a path that does not exist, so SKYRILL_REQUIRE skips
// the case.
std::wstring existing(const wchar_t* var) {
  std::wstring path = env(var);
  return !path.empty() && exists(path) ? path : L"";
}

// The start-up questions waitReady answers No to, matched as prefixes of the box text.
const char* kOffers[] = {"Open the supplied private X1ZD reference seed?", "Open the existing X1ZD profile read-only?"};

}  // namespace

Build build(const char* edition, bool hooks) {
  std::string e = edition;
  // Any edition other than "x1zd" maps to the standard variable; hooks appends "_HOOKS", e.g.
  // SKYRILL_EXE_X1ZD_HOOKS.
  std::wstring var = e == "x1zd" ? L"SKYRILL_EXE_X1ZD" : L"SKYRILL_EXE_STANDARD";
  if (hooks) var += L"_HOOKS";
  return {e, existing(var.c_str())};
}

Caption programCaption(const Build& b, bool themed, bool sizable) {
  Caption c;
  c.sizable = sizable;
  // Unthemed, background and text keep Caption's defaults.
  if (themed) {
    auto colours = sky::theme::captionColours(sky::theme::palette(b.edition == "x1zd" ? sky::Edition::x1zd
                                                                                        : sky::Edition::standard));
    c.background = colours.caption;
    c.text = colours.text;
  }
  return c;
}

std::wstring queryExe() { return existing(L"SKYRILL_QUERY_EXE"); }
std::wstring demoSnapshot() { return existing(L"SKYRILL_DEMO"); }

Skyrill::Skyrill(const Build& b, const CaseFolder& folder, std::vector<std::wstring> args,
                 std::map<std::wstring, std::wstring> extra, const std::wstring& workingFolder)
    : build_(b), temp_(folder.temp) {
  // Listed before the start so the new log can be told apart from logs of earlier starts in the
  // same folder.
  logsBefore_ = listFiles(diagnosticsFolder(), L"*.log");
  auto environment = folder.environment();
  // An extra entry replaces the folder's value for the same key.
  for (auto& [k, v] : extra) environment[k] = v;
  program_ = Program::start(b.exe, args, environment, workingFolder);
}

Skyrill::~Skyrill() {
  // Only a still-running program is closed; the exit code is dropped.
  if (program_.running()) close();
}

void Skyrill::waitReady() {
  main_ = waitWindow(pid(), L"SkyrillDesktop");
  bool ready = waitUntil([&] {
    // A poll answers at most one offer with No and returns false, so the next poll sees any
    // further box; an offer box without a No button is left open.
    if (auto box = currentBox(pid())) {
      std::string message = narrow(box->message);
      for (const char* offer : kOffers) {
        if (message.rfind(offer, 0) == 0 && box->has(IDNO)) {
          answer(*box, IDNO);
          return false;
        }
      }
    }
    for (const auto& line : logLines()) {
      auto stage = stageOf(line);
      // Either ready stage ends the wait; stage text must match exactly once the stamp is removed.
      if (stage && (*stage == "Normal start ready" || *stage == "Safe start ready")) return true;
    }
    return false;
  });
  if (!ready) throw std::runtime_error("Skyrill did not log the end of its start-up");
  // The pointer rests in the screen's corner, off every button, so that no button shows its hover face
  // unless a case moves the pointer onto it.
  movePointer({0, 0});
}

std::wstring Skyrill::diagnosticsFolder() const { return join(temp_, L"Halvorn-Skyrill-Diagnostics"); }

std::wstring Skyrill::logPath() const {
  for (const auto& name : listFiles(diagnosticsFolder(), L"*.log")) {
    // The first file in listFiles order that was not there before the start; if another start
    // writes a log into the same folder later, the result can be either file.
    if (std::find(logsBefore_.begin(), logsBefore_.end(), name) == logsBefore_.end()) {
      return join(diagnosticsFolder(), name);
    }
  }
  return {};
}

std::vector<std::string> Skyrill::logLines() const {
  std::wstring path = logPath();
  if (path.empty()) return {};
  try {
    return lines(readFile(path));
  } catch (const std::exception&) {
    return {};
  }
}

bool Skyrill::waitLogLine(const std::string& stage, Duration limit) const {
  return waitUntil(
      [&] {
        for (const auto& line : logLines()) {
          if (stageOf(line) == stage) return true;
        }
        return false;
      },
      limit);
}

std::optional<DWORD> Skyrill::close() {
  // If waitReady never ran, main_ is null, nothing is posted, and this only waits for the process
  // to end.
  if (main_ && IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
  return program_.waitExit();
}

std::optional<std::string> stageOf(const std::string& line) {
  // Seconds are required and a fraction is optional but must not end in 0: ".5Z " matches, ".50Z "
  // does not; everything after the stamp's space is the stage.
  static const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{0,8}[1-9])?Z )");
  std::smatch m;
  if (!std::regex_search(line, m, stamp)) return std::nullopt;
  return line.substr(static_cast<size_t>(m.length(0)));
}

std::wstring installProfile(const CaseFolder& folder, const std::string& edition, const std::wstring& snapshot) {
  // One profile folder per edition under the case folder's local folder, with the snapshot copied
  // as workspace.json.
  std::wstring dir = join(join(join(folder.local, L"Halvorn"), L"Skyrill"), wide(edition));
  makeFolders(dir);
  std::wstring path = join(dir, L"workspace.json");
  writeFile(path, readFile(snapshot));
  return path;
}

// Quoted fields may hold commas, newlines and doubled quotes: a,"b,""c""" followed by a newline
// gives one record {a, b,"c"}. Carriage returns outside quotes are dropped; empty input gives no
// records.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    // Marks a record as begun, so a last line without a newline is still kept below.
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      any = false;
    } else if (c != '\r') {
      field += c;
    }
  }
  if (any) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

Table queryTable(const std::vector<std::wstring>& selection, std::wstring snapshot) {
  if (snapshot.empty()) snapshot = demoSnapshot();
  std::vector<std::wstring> args = {L"table", snapshot};
  args.insert(args.end(), selection.begin(), selection.end());
  DWORD code = 0;
  std::string text = runCapture(queryExe(), args, code);
  // The first run's output is used only for its last non-empty line, the summary.
  if (code != 0) throw std::runtime_error("SkyrillQuery table failed with exit code " + std::to_string(code));
  auto all = lines(text);
  while (!all.empty() && all.back().empty()) all.pop_back();
  Table t;
  if (!all.empty()) t.summary = all.back();
  if (!t.summary.empty() && t.summary.back() == '\r') t.summary.pop_back();

  // The second run repeats the same arguments with CSV output for the cells.
  args.push_back(L"--format");
  args.push_back(L"csv");
  auto records = parseCsv(runCapture(queryExe(), args, code));
  if (code != 0) throw std::runtime_error("SkyrillQuery table --format csv failed");
  if (records.empty()) return t;  // a table without columns (an empty import review) writes nothing
  // The header row fixes the width; longer rows are cut and shorter ones padded with empty cells
  // by the resize below.
  size_t width = records[0].size();
  // The export adds the comparison station and scope to scoped views; the list view does not show them.
  if (width >= 2 && records[0][width - 2] == "Comparison station" && records[0][width - 1] == "Comparison scope (UTC)") {
    width -= 2;
  }
  for (size_t c = 0; c < width; ++c) t.headers.push_back(wide(records[0][c]));
  for (size_t r = 1; r < records.size(); ++r) {
    std::vector<std::wstring> row;
    for (size_t c = 0; c < width && c < records[r].size(); ++c) {
      std::string cellText = records[r][c];
      // The export guards cells a spreadsheet would run as formulas with a leading apostrophe.
      if (cellText.size() >= 2 && cellText[0] == '\'' &&
          std::string_view("=+-@\t\r\n").find(cellText[1]) != std::string_view::npos) {
        cellText.erase(0, 1);
      }
      row.push_back(wide(cellText));
    }
    row.resize(width);
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace e2e
