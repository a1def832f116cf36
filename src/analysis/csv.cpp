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

void appendRecord(std::string& out, const std::vector<std::string>& cells, bool guarded) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& cell = cells[i];
    appendField(out, guarded && formulaLike(cell) ? "'" : "", cell);
  }
  out += '\n';
}

}  // namespace

Error writeTable(const byteWriter& writer, const std::vector<std::string>& headers,
                 const std::vector<row>& rows) {
  std::string buffer;
  buffer.reserve(kBufferSize);
  appendRecord(buffer, headers, false);
  for (const row& r : rows) {
    if (buffer.size() >= kBufferSize) {
      if (Error e = writer(buffer)) return e;
      buffer.clear();
    }
    appendRecord(buffer, r, true);
  }
  return writer(buffer);
}

std::pair<std::vector<std::string>, std::vector<row>> exportWithContext(
    const std::vector<std::string>& headers, const std::vector<row>& rows,
    const std::string& station, const comparisonScope& scope, bool withContext) {
  std::pair<std::vector<std::string>, std::vector<row>> out{headers, rows};
  if (!withContext) return out;
  out.first.push_back("Comparison station");
  out.first.push_back("Comparison scope (UTC)");
  const std::string period = description(scope);
  for (row& r : out.second) {
    r.push_back(station);
    r.push_back(period);
  }
  return out;
}

}  // namespace sky
