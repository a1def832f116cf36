#pragma once
// The Cabrillo reader for grid-exchange contest logs: a CALLSIGN header, QSO lines whose exchanges
// are Maidenhead locators, and END-OF-LOG.
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// One contact per QSO line, in file order. A QSO line without the grid-exchange form yields an empty
// placeholder (only Station set) that cleaning rejects. `eme` marks every contact as made by EME;
// otherwise they stay unverified. On error no contact is returned.
Result<std::vector<contact>> parseCabrillo(std::string_view text, bool eme);

}  // namespace sky
