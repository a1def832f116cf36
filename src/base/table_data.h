#pragma once
// The result of every analysis view: column headers, rows of text cells and one record id per row.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sky {

using row = std::vector<std::string>;

// A row whose cells are each constructed once, in place. A braced list would copy every cell a
// second time, which large tables feel.
template <class... Cells>
row makeRow(Cells&&... cells) {
  row r;
  r.reserve(sizeof...(cells));
  (r.emplace_back(std::forward<Cells>(cells)), ...);
  return r;
}

struct tableData {
  std::vector<std::string> Headers;
  std::vector<row> Rows;
  std::vector<int> IDs;  // index of the row's QSO in the workspace, or -1

  void add(row r, int id);
  // Stable sort by one column; cells that both read as 32-bit decimal integers compare as numbers,
  // all others as upper-cased bytes. A column outside the headers changes nothing.
  void sort(int column, bool descending);
};

// The members sorted by byte value and joined with ", ".
std::string keys(const std::set<std::string>& members);

}  // namespace sky
