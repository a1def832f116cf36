#pragma once
// What SkyrillQuery prints: lines, tables aligned for people, and CSV records exactly as the export
// file holds them. Output is buffered; the first write error is kept and reported at the end.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/table_data.h"
#include "platform/console.h"

namespace sky::query {

// `text` with what must not reach a terminal written visibly: C0 controls (line breaks and tabs
// included) and DEL as \xHH, C1 controls as \u0080 to \u009F, and each byte that is not part of
// valid UTF-8 as \xHH. Everything else, other characters outside ASCII included, is kept byte for
// byte. Error and summary lines quote names and texts out of files, which could otherwise send
// commands to the terminal.
std::string escapeControls(std::string_view text);

class Writer {
 public:
  explicit Writer(platform::Stream stream) : stream_(stream) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { (void)flush(); }  // call flush() first to see its error

  // Writes `text` as it is (help texts, CSV records, aligned tables).
  void put(std::string_view text);
  // Writes one line of a message, its control characters escaped (see escapeControls), and the line end.
  void line(std::string_view text) {
    put(escapeControls(text));
    put("\n");
  }
  // Writes what is buffered; returns the first error met so far.
  Error flush();

 private:
  platform::Stream stream_;
  std::string buffer_;
  Error error_;
};

// The table as aligned columns: the headers, a rule of dashes, one line per row. Cells are shown
// with control characters replaced (a snapshot's text must not steer the terminal); the last column
// is not padded.
void writeTextTable(Writer& out, const std::vector<std::string>& headers, const rowTable& rows);

// One cell as writeTextTable shows it, appended to `out`: control characters and invalid bytes as
// U+FFFD. Returns the cell's width in characters. widthOf gives that width without the text.
size_t appendDisplay(std::string& out, std::string_view cell);
size_t widthOf(std::string_view cell);

// The records of a CSV export file (quoting and formula guard included), byte for byte: each row's
// cells followed by the `context` cells.
void writeCsv(Writer& out, const std::vector<std::string>& headers, const rowTable& rows,
              const std::vector<std::string>& context = {});

// The lines of a message, one per line (a message may hold line breaks), each written by line().
void writeMessage(Writer& out, std::string_view message);

}  // namespace sky::query
