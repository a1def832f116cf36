#pragma once
// Line walking shared by the directory list readers: lines end at LF and are trimmed of white space,
// so CR LF files read like LF files.
#include <string_view>

#include "base/text.h"

namespace sky {

template <class Visit>
void forEachTrimmedLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    visit(trimSpace(text.substr(start, end - start)));
    start = end + 1;
  }
}

}  // namespace sky
