#pragma once
// SkyrillQuery: the analysis tables and imports of a saved workspace snapshot, from the command line,
// through the same core and the same commands as the desktop program.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "query/output.h"

namespace sky::query {

// Exit codes.
inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;  // the work failed: the program's own error sentence is shown
inline constexpr int kUsage = 2;   // the command line is wrong

struct Streams {
  Writer out{platform::Stream::out};
  Writer err{platform::Stream::err};
};

// The whole program: `args` are the words after the program's name, in UTF-8.
int run(const std::vector<std::string>& args);

// Reports a usage error of `command` and returns kUsage.
int usage(Streams& io, std::string_view command, const Error& error);
// Reports the program's error sentence and returns kFailed.
int failed(Streams& io, const Error& error);

// The subcommands; each reads the words after its name.
int viewsCommand(const std::vector<std::string>& args, Streams& io);
int tableCommand(const std::vector<std::string>& args, Streams& io);
int importCommand(const std::vector<std::string>& args, Streams& io);
int directoryCommand(const std::vector<std::string>& args, Streams& io);
int skimCommand(const std::vector<std::string>& args, Streams& io);

}  // namespace sky::query
