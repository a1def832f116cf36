/*
 * Finds repeated evidence rows by comparing all seven fields, without copying any row. rowFilter
 * keeps a linear-probing hash table of 32-bit hashes and one-based position references into two
 * borrowed arrays: the existing rows are loaded when it is built, and the added rows enter as each
 * is remembered. freshRows and freshCount each build a filter and call remember once per
 * candidate, in order, so the first of several equal candidates is the one kept.
 */
#include "directory/evidence_set.h"

#include <functional>
#include <stdexcept>
#include <string_view>

namespace sky {
namespace {

// Seeds with the year, folds in each text field with the usual hash-combine step, then xor-folds
// the 64-bit result to 32 bits so it fits a slot.
uint32_t rowHash(const evidence& e) {
  std::hash<std::string_view> h;
  size_t seed = std::hash<int64_t>{}(e.Year);
  for (std::string_view f : {std::string_view(e.Call), std::string_view(e.Band), std::string_view(e.Date),
                             std::string_view(e.Grid), e.Source.view(), e.Kind.view()})
    seed ^= h(f) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
  return static_cast<uint32_t>(uint64_t(seed) ^ (uint64_t(seed) >> 32));
}

// At most half full.
size_t tableSize(size_t rows) {
  // Gives the smallest power of two, at least 16, that leaves room for twice the rows: 20 rows
  // tries 16, then 32, and stops at 64.
  size_t size = 16;
  while (size / 2 < rows) size *= 2;
  return size;
}

}  // namespace

rowFilter::rowFilter(const std::vector<evidence>& existing, const std::vector<evidence>& added, size_t expected)
    : existing_(existing), added_(added) {
  // Positions are kept in 31 bits: far beyond any array a snapshot can hold.
  if (existing.size() >= kAdded - 1) throw std::length_error("evidence rows");
  slots_.resize(tableSize(existing.size() + expected));
  for (size_t i = 0; i < existing.size(); ++i) {
    uint32_t hash = rowHash(existing[i]);
    // A row repeated within existing is stored only once; for a new row, find returns the empty
    // slot's zero ref.
    if (!*find(existing[i], hash)) insert(hash, static_cast<uint32_t>(i + 1));
  }
}

const evidence& rowFilter::rowOf(uint32_t ref) const {
  // Refs are one-based so that zero can mean empty: ref 3 is existing_[2], and 0x80000003 is
  // added_[2].
  return ref & kAdded ? added_[(ref & ~kAdded) - 1] : existing_[ref - 1];
}

uint32_t* rowFilter::find(const evidence& row, uint32_t hash) {
  size_t mask = slots_.size() - 1;
  // The loop always ends because insert keeps the table at most half full. The mask works because
  // the size is a power of two.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    slot& s = slots_[i];
    if (!s.ref || (s.hash == hash && rowOf(s.ref) == row)) return &s.ref;
  }
}

void rowFilter::insert(uint32_t hash, uint32_t ref) {
  // Doubles the table before an insert would pass half full; the rehash cannot grow it again.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<slot> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const slot& s : old)
      if (s.ref) insert(s.hash, s.ref);
  }
  size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].ref) i = (i + 1) & mask;
  slots_[i] = {hash, ref};
  ++used_;
}

bool rowFilter::remember(size_t i) {
  if (i >= kAdded - 1) throw std::length_error("evidence rows");
  const evidence& row = added_[i];
  uint32_t hash = rowHash(row);
  // The pointer is read before insert, which may reallocate slots_.
  if (*find(row, hash)) return false;
  insert(hash, static_cast<uint32_t>(i + 1) | kAdded);
  return true;
}

std::vector<evidence> freshRows(const std::vector<evidence>& existing, std::vector<evidence> candidates) {
  std::vector<bool> keep(candidates.size());
  {
    rowFilter filter(existing, candidates, candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) keep[i] = filter.remember(i);
  }
  // Marked first and moved forward afterwards: the filter refers to the rows by their places.
  size_t kept = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!keep[i]) continue;
    if (kept != i) candidates[kept] = std::move(candidates[i]);
    ++kept;
  }
  candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end());
  return candidates;
}

size_t freshCount(const std::vector<evidence>& existing, const std::vector<evidence>& candidates) {
  rowFilter filter(existing, candidates, candidates.size());
  size_t count = 0;
  for (size_t i = 0; i < candidates.size(); ++i) count += filter.remember(i);
  return count;
}

}  // namespace sky
