// Candidate texts are outside input: any bytes must give a result or an error, never a crash, and the
// counts must agree with the candidates found and with the plain reading of the unit tests (the same
// candidates, counts and message).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../reference/skim_reference.h"
#include "analysis/skim.h"
#include "workspace/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto r = sky::skim(text, "144");
  const auto& v = r.value;
  if (v.Unique != static_cast<int>(v.Candidates.size())) std::abort();
  if (v.Unique < 0 || v.Duplicates < 0 || v.Ambiguous < 0 || v.Rejected < 0) std::abort();
  size_t lines = size == 0 ? 0 : 1;
  for (char c : text) lines += c == '\n';
  if (static_cast<size_t>(v.Unique + v.Duplicates + v.Ambiguous + v.Rejected) > lines) std::abort();
  for (size_t i = 0; i < v.Candidates.size(); ++i) {
    const auto& call = v.Candidates[i].Call;
    if (!sky::validCall(call) || call == sky::skimStation || !v.Candidates[i].Status.empty()) std::abort();
    if (i > 0 && !(v.Candidates[i - 1].Call < call)) std::abort();  // sorted, no repeats
  }
  auto plain = sky::reference::skim(text);
  if (r.error.text() != plain.error.text()) std::abort();
  const auto& p = plain.value;
  if (v.Candidates != p.Candidates || v.Unique != p.Unique || v.Duplicates != p.Duplicates ||
      v.Ambiguous != p.Ambiguous || v.Rejected != p.Rejected)
    std::abort();
  return 0;
}
