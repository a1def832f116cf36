/*
 * Stores table rows as packed text in a chain of doubling blocks and reads them back through
 * views. push measures a row, takes room at the end of the last block (newBlock adds a larger one
 * when it does not fit) and writes the cell count, the lengths and the bytes; the row's offset
 * goes into at_. rowView decodes that layout in place, and reorder permutes only the offsets.
 * tableData keeps one id beside each pushed row.
 */
#include "base/table_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace sky {

namespace {

// Lengths are stored seven bits a byte, low bits first; the top bit says another byte follows.
size_t readLength(const unsigned char*& p) {
  size_t v = 0;
  for (unsigned shift = 0;; shift += 7) {
    const unsigned char b = *p++;
    // Example: 300 is stored as 0xAC 0x02 (44 with the continue bit, then 2), and lengthBytes(300)
    // is 2.
    v |= static_cast<size_t>(b & 0x7F) << shift;
    if (b < 0x80) return v;
  }
}

size_t lengthBytes(size_t v) {
  size_t n = 1;
  for (; v >= 0x80; v >>= 7) ++n;
  return n;
}

char* writeLength(char* p, size_t v) {
  for (; v >= 0x80; v >>= 7) *p++ = static_cast<char>((v & 0x7F) | 0x80);
  *p++ = static_cast<char>(v);
  return p;
}

}  // namespace

// --- rowView

rowView::rowView(const char* stored) {
  const auto* p = reinterpret_cast<const unsigned char*>(stored);
  size_ = readLength(p);
  lengths_ = p;
  // The lengths are passed over once to find where the cells' bytes begin.
  for (size_t i = 0; i < size_; ++i) (void)readLength(p);
  text_ = reinterpret_cast<const char*>(p);
}

std::string_view rowView::operator[](size_t c) const {
  const unsigned char* p = lengths_;
  size_t offset = 0;
  // Cell c is found by adding the lengths before it, so indexing costs time linear in c; iterating
  // reads a whole row in one pass.
  for (size_t i = 0; i < c; ++i) offset += readLength(p);
  return {text_ + offset, readLength(p)};
}

std::string_view rowView::at(size_t c) const {
  if (c >= size_) throw std::out_of_range("rowView::at");
  return (*this)[c];
}

row rowView::copy() const { return row(begin(), end()); }

std::string_view rowView::iterator::operator*() const {
  const unsigned char* p = length_;
  return {text_, readLength(p)};
}

rowView::iterator& rowView::iterator::operator++() {
  text_ += readLength(length_);
  // Iterators compare by cells left only, so end() needs no pointers.
  --left_;
  return *this;
}

bool operator==(const rowView& a, const rowView& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const rowView& a, const row& b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (std::string_view c : a)
    if (c != b[i++]) return false;
  return true;
}

// --- rowTable

rowTable::rowTable(std::initializer_list<row> rows) {
  for (const row& r : rows) {
    std::vector<std::string_view> cells(r.begin(), r.end());
    push(cells);
  }
}

rowTable::rowTable(const std::vector<row>& rows) {
  for (const row& r : rows) {
    std::vector<std::string_view> cells(r.begin(), r.end());
    push(cells);
  }
}

rowTable::rowTable(const rowTable& o) : at_(o.at_) {
  blocks_.reserve(o.blocks_.size());
  for (size_t k = 0; k < o.blocks_.size(); ++k) {
    const block& b = o.blocks_[k];
    char* data = nullptr;
    if (b.data) {
      data = static_cast<char*>(std::malloc(blockSize(k)));
      if (!data) {
        // A constructor that throws never runs the destructor, so the blocks copied so far are
        // freed here.
        for (block& made : blocks_) std::free(made.data);
        throw std::bad_alloc();
      }
      if (b.filled) std::memcpy(data, b.data, b.filled);
    }
    blocks_.push_back({data, b.filled});
  }
}

rowTable::rowTable(rowTable&& o) noexcept : blocks_(std::move(o.blocks_)), at_(std::move(o.at_)) {
  o.blocks_.clear();
  o.at_.clear();
}

rowTable& rowTable::operator=(const rowTable& o) {
  if (this != &o) {
    // Copy first, then move in: a copy that throws leaves this table as it was.
    rowTable copy(o);
    *this = std::move(copy);
  }
  return *this;
}

rowTable& rowTable::operator=(rowTable&& o) noexcept {
  if (this != &o) {
    for (block& b : blocks_) std::free(b.data);
    blocks_ = std::move(o.blocks_);
    at_ = std::move(o.at_);
    o.blocks_.clear();
    o.at_.clear();
  }
  return *this;
}

rowTable::~rowTable() {
  for (block& b : blocks_) std::free(b.data);
}

void rowTable::reserve(size_t rows, size_t bytes) {
  at_.reserve(rows);
  if (blocks_.empty() && bytes > 0) newBlock(bytes);
}

void rowTable::clear() { *this = rowTable(); }

void rowTable::newBlock(size_t bytes) {
  // Example: with no blocks yet, 10000 bytes skip the 4 KiB and 8 KiB blocks and make block 2 of
  // 16 KiB at offset 12288; the skipped ones stay null.
  size_t k = blocks_.size();
  // Within the offsets a size_t can hold: the block's end is (2^(k+1) - 1) << kFirstShift.
  auto fits = [](size_t k) { return k + 1 + kFirstShift <= 8 * sizeof(size_t) - 1; };
  while (fits(k) && blockSize(k) < bytes) ++k;
  if (!fits(k)) throw std::bad_alloc();
  blocks_.reserve(k + 1);  // before the block is made: nothing to lose if this throws
  auto* data = static_cast<char*>(std::malloc(blockSize(k)));
  if (!data) throw std::bad_alloc();
  // Cannot throw, as capacity was reserved above, so the allocated block is never lost.
  blocks_.resize(k, block{nullptr, 0});
  blocks_.push_back({data, 0});
}

char* rowTable::room(size_t bytes, size_t& offset) {
  // A row never straddles two blocks, so its stored bytes can be read as one run.
  if (blocks_.empty() || blockSize(blocks_.size() - 1) - blocks_.back().filled < bytes) newBlock(bytes);
  block& b = blocks_.back();
  offset = blockStart(blocks_.size() - 1) + b.filled;
  char* at = b.data + b.filled;
  b.filled += bytes;
  return at;
}

void rowTable::push(std::span<const std::string_view> cells) {
  size_t bytes = lengthBytes(cells.size());
  // The exact size is known before writing: {"ab", ""} takes 5 bytes, 02 02 00 'a' 'b'.
  for (std::string_view c : cells) bytes += lengthBytes(c.size()) + c.size();
  size_t start = 0;
  char* p = writeLength(room(bytes, start), cells.size());
  for (std::string_view c : cells) p = writeLength(p, c.size());
  for (std::string_view c : cells) {
    // An empty view's data may be null, which memcpy must not be given.
    if (!c.empty()) std::memcpy(p, c.data(), c.size());
    p += c.size();
  }
  at_.push_back(start);
}

void rowTable::reorder(std::span<const uint32_t> from) {
  std::vector<size_t> at(from.size());
  // Only offsets move; the text stays where it is.
  for (size_t k = 0; k < from.size(); ++k) at[k] = at_[from[k]];
  at_ = std::move(at);
}

std::vector<row> rowTable::copy() const {
  std::vector<row> out;
  out.reserve(size());
  for (const rowView r : *this) out.push_back(r.copy());
  return out;
}

// Equal by content, row by row, whatever the layout of the blocks.
bool operator==(const rowTable& a, const rowTable& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

bool operator==(const rowTable& a, const std::vector<row>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

// --- tableData

void tableData::add(const row& r, int id) {
  std::vector<std::string_view> cells(r.begin(), r.end());
  addRow(id, cells);
}

void tableData::addRow(int id, std::span<const std::string_view> cells) {
  // IDs[i] belongs to row i, as both grow by one here.
  Rows.push(cells);
  IDs.push_back(id);
}

std::string keys(const std::set<std::string>& members) {
  std::string out;
  for (const std::string& m : members) {
    if (!out.empty()) out += ", ";
    out += m;
  }
  return out;
}

}  // namespace sky
