#pragma once
// The result of every analysis view: column headers, rows of text cells and one record id per row.
// The rows' text lives in blocks owned by the table, row after row (the cell count and each cell's
// length as small numbers, then the cells' bytes); a row is found by its offset. A table of a million
// rows is a few allocations, and sorting it moves offsets, not text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sky {

using row = std::vector<std::string>;

// One stored row, read-only. Its cells are views into the table's text: valid until the table is
// changed or destroyed.
class rowView {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    iterator() = default;
    std::string_view operator*() const;
    iterator& operator++();
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& o) const { return left_ == o.left_; }

   private:
    friend class rowView;
    iterator(const unsigned char* length, const char* text, size_t left) : length_(length), text_(text), left_(left) {}
    const unsigned char* length_ = nullptr;  // the next cell's length
    const char* text_ = nullptr;             // the next cell's bytes
    size_t left_ = 0;                        // cells not yet passed
  };
  using const_iterator = iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  explicit rowView(const char* stored);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](size_t c) const;
  std::string_view at(size_t c) const;  // throws std::out_of_range beyond the row's cells
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size_ - 1]; }
  iterator begin() const { return iterator(lengths_, text_, size_); }
  iterator end() const { return iterator(nullptr, nullptr, 0); }
  row copy() const;  // the cells as owned strings

  friend bool operator==(const rowView& a, const rowView& b);
  friend bool operator==(const rowView& a, const row& b);

 private:
  const unsigned char* lengths_;
  const char* text_;
  size_t size_;
};

// The rows of a table, in order, each addressed by the offset of its stored text.
class rowTable {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = rowView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = rowView;
    iterator() = default;
    iterator(const rowTable* t, size_t i) : t_(t), i_(i) {}
    rowView operator*() const { return (*t_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) { return iterator(t_, i_++); }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    const rowTable* t_ = nullptr;
    size_t i_ = 0;
  };
  using const_iterator = iterator;
  using value_type = rowView;
  using size_type = size_t;

  rowTable() = default;
  // Owned rows copied in: small fixed tables and tests.
  rowTable(std::initializer_list<row> rows);
  rowTable(const std::vector<row>& rows);
  rowTable(const rowTable& o);
  rowTable(rowTable&& o) noexcept;
  rowTable& operator=(const rowTable& o);
  rowTable& operator=(rowTable&& o) noexcept;
  ~rowTable();

  size_t size() const { return at_.size(); }
  bool empty() const { return at_.empty(); }
  // Room for `rows` rows and `bytes` bytes of stored text (cells plus a byte or two of length each).
  void reserve(size_t rows, size_t bytes = 0);
  void clear();
  rowView operator[](size_t r) const { return rowView(stored(at_[r])); }
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, at_.size()); }
  std::vector<row> copy() const;  // the rows as owned strings

  // Appends a row of these cells, copied into the table's text.
  void push(std::span<const std::string_view> cells);
  // Row k becomes the row that was at from[k]; `from` is a permutation of the row numbers.
  void reorder(std::span<const uint32_t> from);

  friend bool operator==(const rowTable& a, const rowTable& b);
  friend bool operator==(const rowTable& a, const std::vector<row>& b);

 private:
  // The text is kept in blocks that are never moved: the first of 4 KiB, each next one twice as large
  // as the one before, so that an offset tells its block. A row starts a new block when it does not
  // fit in the rest of the last one; blocks too small for it are skipped and never allocated.
  static constexpr unsigned kFirstShift = 12;
  static size_t blockStart(size_t k) { return ((size_t{1} << k) - 1) << kFirstShift; }
  static size_t blockSize(size_t k) { return size_t{1} << (k + kFirstShift); }
  const char* stored(size_t offset) const {
    const size_t k = static_cast<size_t>(std::bit_width((offset >> kFirstShift) + 1)) - 1;
    return blocks_[k].data + (offset - blockStart(k));
  }
  char* room(size_t bytes, size_t& offset);  // `bytes` more at the end of the text, and their offset
  void newBlock(size_t bytes);               // the first block that holds `bytes`, after the last one

  struct block {
    char* data;     // null for a skipped block
    size_t filled;  // bytes used
  };
  std::vector<block> blocks_;
  std::vector<size_t> at_;  // where each row's text begins
};

struct tableData {
  std::vector<std::string> Headers;
  rowTable Rows;
  std::vector<int> IDs;  // index of the row's QSO in the workspace, or -1

  void add(const row& r, int id);
  // Appends a row of these cells (strings, views, literals), copied straight into the table's text.
  template <class... Cells>
    requires(sizeof...(Cells) > 0 && (std::is_convertible_v<const Cells&, std::string_view> && ...))
  void add(int id, const Cells&... cells) {
    const std::string_view views[] = {std::string_view(cells)...};
    addRow(id, views);
  }
  void addRow(int id, std::span<const std::string_view> cells);
  // Stable sort by one column; cells that both read as 32-bit decimal integers compare as numbers,
  // all others as upper-cased bytes. A column outside the headers changes nothing.
  void sort(int column, bool descending);
};

// The members sorted by byte value and joined with ", ".
std::string keys(const std::set<std::string>& members);

}  // namespace sky
