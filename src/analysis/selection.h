#pragma once
// The records a view builder reads: a whole record list or a chosen part of it, and the records of
// the workspace grouped by band for the builders that go through the band list.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "workspace/fields.h"
#include "workspace/workspace.h"

namespace sky {

// Every cache line of a record (its texts' own characters are mostly held inside it).
template <class Record>
void prefetchRecord(const Record& r) {
  const char* p = reinterpret_cast<const char*>(&r);
  for (size_t at = 0; at < sizeof(Record); at += 64) __builtin_prefetch(p + at);
  __builtin_prefetch(p + sizeof(Record) - 1);  // the record need not start on a line
}

// The cache lines of the named members of a record: their first and last bytes.
template <class Record, class... Member>
void prefetchMembers(const Record& r, Member Record::*... members) {
  ((__builtin_prefetch(&(r.*members)),
    __builtin_prefetch(reinterpret_cast<const char*>(&(r.*members)) + sizeof(Member) - 1)),
   ...);
}

// Calls f(record, index) for every record of the list in order, asking for the lines that hold the
// named members of the record a few places ahead while the current one is worked on. A scan that
// reads a few members of each record is bound by memory once the list outgrows the caches, and the
// processor's own read-ahead does not keep up where the members lie across two lines.
template <class Record, class F, class... Member>
void scanRecords(const std::vector<Record>& all, F&& f, Member Record::*... members) {
  static_assert(sizeof...(Member) > 0);
  constexpr size_t ahead = 8;
  const size_t n = all.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + ahead < n) prefetchMembers(all[i + ahead], members...);
    f(all[i], i);
  }
}

// Every record of a list, or only those at the listed indices (in that order). Row ids are always
// indices into the full list.
template <class Record>
struct selection {
  const std::vector<Record>& all;
  const std::vector<size_t>* only = nullptr;

  template <class F>
  void each(F&& f) const {
    if (only) {
      // Chosen records lie apart in memory, where the processor does not foresee the reads: each
      // one a few places ahead is asked for while the current one is worked on.
      const std::vector<size_t>& at = *only;
      for (size_t k = 0; k < at.size(); ++k) {
        if (k + kAhead < at.size()) prefetchRecord(all[at[k + kAhead]]);
        f(all[at[k]], at[k]);
      }
    } else {
      for (size_t i = 0; i < all.size(); ++i) f(all[i], i);
    }
  }

 private:
  static constexpr size_t kAhead = 8;
};

using qsoSelection = selection<contact>;
using evidenceSelection = selection<evidence>;

// The QSOs and evidence rows of each band of the band list (Band equal to the band's name), found in
// one pass. A table built band by band then reads each record once instead of once per band.
class bandGroups {
 public:
  explicit bandGroups(const workspace& ws);
  // A band outside the band list has no records.
  qsoSelection qsos(std::string_view band) const;
  evidenceSelection evidence(std::string_view band) const;

 private:
  const workspace& ws_;
  std::array<std::vector<size_t>, bands.size()> qsos_, evidence_;
  std::vector<size_t> none_;
};

}  // namespace sky
