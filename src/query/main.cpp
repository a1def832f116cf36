/*
 * Dispatches the SkyrillQuery command line. run picks the command named by the first word from a
 * fixed table, passes it the remaining words, and maps the outcome to an exit code: usage gives
 * kUsage and failed gives kFailed. The command runs inside a memory guard, and optional --stats
 * output goes to standard error. Standard output is flushed last, so a failed write turns a
 * success into a failure.
 */
#include <chrono>
#include <cstdio>

#include "base/memory.h"
#include "query/query.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "SkyrillQuery: the analysis tables of a Skyrill workspace snapshot, and imports checked before they\n"
    "are made, from the command line. Snapshots and logs are only read; a new snapshot is written only\n"
    "where --out names it, and never over an existing file.\n"
    "\n"
    "Usage: SkyrillQuery COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  views       the view names, in the order of the view selector\n"
    "  table       the table of one view for a station, band, search, status and scope\n"
    "  import      preview an import of the station's ADIF or Cabrillo log (--out: make it)\n"
    "  directory   preview a directory import: band list, tagged list, general lookup, other logs\n"
    "  skim        compare a candidate text against X1ZD's log on one band\n"
    "\n"
    "\"SkyrillQuery COMMAND --help\" shows the arguments of a command.\n"
    "Exit codes: 0 done, 1 the work failed (the reason on standard error), 2 wrong command line.\n";

// One command: its name on the command line and the function that runs it with the remaining
// words.
struct Entry {
  std::string_view name;
  int (*command)(const std::vector<std::string>&, Streams&);
};

// The lookup in run does not stop at the first match, so the last entry with a given name wins,
// and names must be unique.
constexpr Entry kCommands[] = {{"views", viewsCommand},
                               {"table", tableCommand},
                               {"import", importCommand},
                               {"directory", directoryCommand},
                               {"skim", skimCommand}};

// --stats (not in the help): peak memory and wall time on standard error, for measurements.
bool wantsStats(const std::vector<std::string>& args) {
  // Scanning stops at "--", so a --stats after it is a positional word, as it is in
  // Options::parse.
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--stats") return true;
  }
  return false;
}

void printStats(Streams& io, std::chrono::steady_clock::time_point start) {
  // duration<double> gives seconds with a fraction, printed to milliseconds.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // snprintf cuts the text to fit 160 bytes instead of overrunning the buffer.
  char line[160];
  std::snprintf(line, sizeof line, "stats: peak memory %lld bytes; wall time %.3f s",
                static_cast<long long>(platform::peakMemory()), seconds);
  io.err.line(line);
}

}  // namespace

int usage(Streams& io, std::string_view command, const Error& error) {
  // An empty command gives the bare program name; for example "import" makes the lines start
  // "SkyrillQuery import: ".
  std::string name = command.empty() ? "SkyrillQuery" : "SkyrillQuery " + std::string(command);
  io.err.line(name + ": " + error.text());
  io.err.line("Run \"" + name + " --help\" for its usage.");
  return kUsage;
}

int failed(Streams& io, const Error& error) {
  writeMessage(io.err, error.text());
  return kFailed;
}

int run(const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  Streams io;
  int code = kUsage;
  // With no arguments the help goes to standard error, and the exit code stays kUsage.
  if (args.empty()) {
    io.err.put(kHelp);
  } else if (args[0] == "--help" || args[0] == "help") {
    io.out.put(kHelp);
    code = kSucceeded;
  } else {
    const Entry* entry = nullptr;
    for (const Entry& e : kCommands)
      if (e.name == args[0]) entry = &e;
    // An unknown command is a usage error, reported under the bare program name.
    if (!entry) {
      usage(io, "", Error::of("unknown command \"" + args[0] + "\""));
    } else {
      // Whatever runs out of memory is reported like any failed work, never as an abort.
      if (Error e = memoryGuard([&] { code = entry->command(std::vector<std::string>(args.begin() + 1, args.end()), io); }))
        code = failed(io, e);
      // Stats are printed even when the command failed, but not for help, no arguments or an
      // unknown command.
      if (wantsStats(args)) printStats(io, start);
    }
  }
  if (Error e = io.out.flush()) {
    writeMessage(io.err, e.text());
    // Only a success is turned into kFailed; a usage or failure code is kept.
    if (code == kSucceeded) code = kFailed;
  }
  (void)io.err.flush();  // nowhere left to report a failure of the error stream
  return code;
}

}  // namespace sky::query
