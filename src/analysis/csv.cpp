#include "analysis/csv.h"

#include "base/unicode.h"
#include "scope/scope.h"

namespace sky {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

bool startsWithSpace(std::string_view s) {
  if (s.empty()) return false;
  size_t len = 0;
  return isUnicodeSpace(decodeUtf8(s, 0, len));
}

// A spreadsheet runs a cell beginning with one of these as a formula (or splits it into rows).
bool formulaLike(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r\n").find(cell.front()) != std::string_view::npos;
}

// Appends one field: `guard` ("" or "'") followed by `cell`, quoted where the rules require it.
void appendField(std::string& out, std::string_view guard, std::string_view cell) {
  bool special = cell.find_first_of(",\"\r\n") != std::string_view::npos;
  // "\." alone is an end-of-data marker for some readers.
  bool quote = special || (guard.empty() && (startsWithSpace(cell) || cell == "\\."));
  if (!quote) {
    out += guard;
    out += cell;
    return;
  }
  out += '"';
  out += guard;
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Appends the cells of one record, each preceded by a comma unless it is the record's first.
template <class Cells>
void appendFields(std::string& out, const Cells& cells, bool guarded, bool first) {
  for (std::string_view cell : cells) {
    if (!first) out += ',';
    first = false;
    appendField(out, guarded && formulaLike(cell) ? "'" : "", cell);
  }
}

}  // namespace

Error writeTable(const byteWriter& writer, const std::vector<std::string>& headers, const rowTable& rows,
                 const std::vector<std::string>& context) {
  std::string buffer;
  buffer.reserve(kBufferSize);
  appendFields(buffer, headers, false, true);
  buffer += '\n';
  for (const rowView r : rows) {
    if (buffer.size() >= kBufferSize) {
      if (Error e = writer(buffer)) return e;
      buffer.clear();
    }
    appendFields(buffer, r, true, true);
    appendFields(buffer, context, true, r.empty());
    buffer += '\n';
  }
  return writer(buffer);
}

exportColumns exportWithContext(const std::vector<std::string>& headers, const std::string& station,
                                const comparisonScope& scope, bool withContext) {
  exportColumns out{headers, {}};
  if (!withContext) return out;
  out.headers.push_back("Comparison station");
  out.headers.push_back("Comparison scope (UTC)");
  out.context = {station, description(scope)};
  return out;
}

}  // namespace sky
