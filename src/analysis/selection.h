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
        if (k + kAhead < at.size()) prefetch(all[at[k + kAhead]]);
        f(all[at[k]], at[k]);
      }
    } else {
      for (size_t i = 0; i < all.size(); ++i) f(all[i], i);
    }
  }

 private:
  static constexpr size_t kAhead = 8;

  // Every cache line of the record (its texts' own characters are mostly held inside it).
  static void prefetch(const Record& r) {
    const char* p = reinterpret_cast<const char*>(&r);
    for (size_t line = 0; line < sizeof(Record); line += 64) __builtin_prefetch(p + line);
  }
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
