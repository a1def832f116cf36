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

  size_t size() const { return only ? only->size() : all.size(); }

  template <class F>
  void each(F&& f) const {
    if (only) {
      for (size_t i : *only) f(all[i], i);
    } else {
      for (size_t i = 0; i < all.size(); ++i) f(all[i], i);
    }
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
