#pragma once
// The ADIF reader: each field a tag <NAME:LENGTH[:TYPE]> followed by LENGTH bytes of value, records
// ended by <EOR>, an optional header ended by <EOH>.
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// One contact per record, in file order, fields taken as written (cleaning judges them later).
// Strict about structure: one malformed tag, duplicated field or unterminated record fails the whole
// text and no record is returned.
Result<std::vector<contact>> parseADIF(std::string_view text);

}  // namespace sky
