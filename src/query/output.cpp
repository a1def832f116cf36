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

// The cell as it is printed, and its width in characters.
std::string display(std::string_view cell, size_t& width) {
  std::string out;
  out.reserve(cell.size());
  width = 0;
  for (size_t i = 0; i < cell.size();) {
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
  return out;
}

size_t widthOf(std::string_view cell) {
  size_t width = 0;
  for (size_t i = 0; i < cell.size(); ++width) {
    size_t len = 0;
    decodeUtf8(cell, i, len);
    i += len;
  }
  return width;
}

template <class Cells>
void writeLine(Writer& out, const Cells& cells, const std::vector<size_t>& widths) {
  std::string text;
  size_t end = 0;      // where the last non-empty cell ends: no line ends in padding
  size_t pending = 0;  // padding owed before the next cell
  for (size_t i = 0; i < widths.size(); ++i) {
    size_t width = 0;
    std::string cell = i < cells.size() ? display(cells[i], width) : std::string();
    if (i > 0) {
      text.append(pending, ' ');
      text += kGap;
    }
    text += cell;
    if (!cell.empty()) end = text.size();
    pending = widths[i] > width ? widths[i] - width : 0;
  }
  text.resize(end);
  out.put(text);  // the cells are already cleaned by display()
  out.put("\n");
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
  writeLine(out, headers, widths);
  std::vector<std::string> rule;
  for (size_t w : widths) rule.emplace_back(w, '-');
  writeLine(out, rule, widths);
  std::vector<std::string_view> cells;
  for (const rowView r : rows) {
    cells.assign(r.begin(), r.end());
    writeLine(out, cells, widths);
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
