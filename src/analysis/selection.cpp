/*
 * Groups the workspace's QSO and evidence indices by band in one pass, and hands out selections
 * that combine the full record list with one band's index list.
 */
#include "analysis/selection.h"

#include "analysis/view_rules.h"

namespace sky {

bandGroups::bandGroups(const workspace& ws) : ws_(ws) {
  for (size_t i = 0; i < ws.QSOs.size(); ++i)
    if (int b = bandIndex(ws.QSOs[i].Band); b >= 0) qsos_[static_cast<size_t>(b)].push_back(i);
  for (size_t i = 0; i < ws.Evidence.size(); ++i)
    if (int b = bandIndex(ws.Evidence[i].Band); b >= 0) evidence_[static_cast<size_t>(b)].push_back(i);
}

qsoSelection bandGroups::qsos(std::string_view band) const {
  int b = bandIndex(band);
  // The selection points into this object's index lists, so it must not outlive this bandGroups.
  return {ws_.QSOs, b < 0 ? &none_ : &qsos_[static_cast<size_t>(b)]};
}

evidenceSelection bandGroups::evidence(std::string_view band) const {
  int b = bandIndex(band);
  return {ws_.Evidence, b < 0 ? &none_ : &evidence_[static_cast<size_t>(b)]};
}

}  // namespace sky
