#include "query/output.h"

#include <algorithm>

#include "analysis/csv.h"
#include "base/unicode.h"

namespace sky::query {

namespace {

constexpr size_t kChunk = 1 << 16;
constexpr std::string_view kGap = "  ";

// C0 and C1 control characters (line breaks and tabs included) would break the columns or reach the
// terminal as commands; invalid bytes cannot be shown.
bool shown(char32_t c) { return c != kInvalidUtf8 && c >= 0x20 && !(c >= 0x7F && c <= 0x9F); }

bool printable(char c) { return static_cast<unsigned char>(c - 0x20) < 0x5F; }  // 0x20 to 0x7E

}  // namespace

size_t appendDisplay(std::string& out, std::string_view cell) {
  size_t width = 0;
  for (size_t i = 0; i < cell.size();) {
    // Printable ASCII, most of every table, goes in runs.
    size_t run = i;
    while (run < cell.size() && printable(cell[run])) ++run;
    if (run > i) {
      out.append(cell.data() + i, run - i);
      width += run - i;
      i = run;
      continue;
    }
    size_t len = 0;
    char32_t c = decodeUtf8(cell, i, len);
    if (shown(c)) {
      out.append(cell, i, len);
    } else {
      appendUtf8(out, 0xFFFD);
    }
    i += len;
    ++width;
  }
  return width;
}

size_t widthOf(std::string_view cell) {
  unsigned char any = 0;  // a cell of ASCII only is as wide as it is long
  for (char c : cell) any |= static_cast<unsigned char>(c);
  if (any < 0x80) return cell.size();
  size_t width = 0;
  for (size_t i = 0; i < cell.size(); ++width) {
    if (static_cast<unsigned char>(cell[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    decodeUtf8(cell, i, len);
    i += len;
  }
  return width;
}

namespace {

// One line of the table, made in `text` (kept by the caller so that its room is reused).
template <class Cells>
void writeLine(Writer& out, const Cells& cells, const std::vector<size_t>& widths, std::string& text) {
  text.clear();
  size_t end = 0;      // where the last non-empty cell ends: no line ends in padding
  size_t pending = 0;  // padding owed before the next cell
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) {
      text.append(pending, ' ');
      text += kGap;
    }
    const size_t before = text.size();
    const size_t width = i < cells.size() ? appendDisplay(text, cells[i]) : 0;
    if (text.size() > before) end = text.size();
    pending = widths[i] > width ? widths[i] - width : 0;
  }
  text.resize(end);
  text += '\n';
  out.put(text);  // the cells are already cleaned by appendDisplay()
}

}  // namespace

std::string escapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t len = 0;
    char32_t c = decodeUtf8(text, i, len);
    if (c == kInvalidUtf8 || c < 0x20 || c == 0x7F) {
      auto byte = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else if (c >= 0x80 && c <= 0x9F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

void Writer::put(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kChunk) (void)flush();  // an error is kept and returned by the last flush
}

Error Writer::flush() {
  if (!buffer_.empty() && !error_) error_ = platform::writeStream(stream_, buffer_);
  buffer_.clear();
  return error_;
}

void writeTextTable(Writer& out, const std::vector<std::string>& headers, const rowTable& rows) {
  std::vector<size_t> widths(headers.size(), 0);
  for (size_t i = 0; i < headers.size(); ++i) widths[i] = widthOf(headers[i]);
  for (const rowView r : rows) {
    size_t i = 0;
    for (auto c = r.begin(); c != r.end() && i < widths.size(); ++c, ++i) widths[i] = std::max(widths[i], widthOf(*c));
  }
  std::string text;
  writeLine(out, headers, widths, text);
  std::vector<std::string> rule;
  for (size_t w : widths) rule.emplace_back(w, '-');
  writeLine(out, rule, widths, text);
  std::vector<std::string_view> cells;
  for (const rowView r : rows) {
    cells.assign(r.begin(), r.end());
    writeLine(out, cells, widths, text);
  }
}

void writeCsv(Writer& out, const std::vector<std::string>& headers, const rowTable& rows,
              const std::vector<std::string>& context) {
  (void)writeTable(  // its sink never fails
      [&out](std::string_view bytes) {
        out.put(bytes);
        return Error();  // write errors are kept by the writer and reported once at the end
      },
      headers, rows, context);
}

void writeMessage(Writer& out, std::string_view message) {
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  for (size_t start = 0;;) {
    size_t end = message.find('\n', start);
    out.line(message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace sky::query
