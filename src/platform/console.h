#pragma once
// The standard output and error streams of a console program, and the figures it can report about
// itself. Text is UTF-8 throughout: written as it is to files and pipes, and as characters to a
// Windows console window, so that callsigns and file names read the same everywhere.
#include <cstdint>
#include <string_view>

#include "base/error.h"

namespace sky::platform {

enum class Stream { out, err };

// Writes all of `utf8` to the stream (no line-end translation).
Error writeStream(Stream stream, std::string_view utf8);

// The most memory this process has held at once, in bytes: the peak resident set natively, the
// peak working set on Windows. 0 when the system cannot tell.
int64_t peakMemory();

}  // namespace sky::platform
