#pragma once
// Deterministic made-up directory lists and SKIM candidate texts of a given size, for the directory
// import and SKIM benchmarks. Callsigns are Q, a digit and four letters, drawn without repetition, so
// that an 8 MiB text names about a million distinct stations. Every kind of line the readers treat
// differently appears: lower case, commas, duplicates, comments, blank lines and rejected lines.
#include <cstdint>
#include <string>

namespace sky::bench {

enum class ListKind { skim, bandlist, tagged, general };

// A text of about `bytes` bytes (LF line ends), the same for the same arguments on every machine.
std::string listText(ListKind kind, uint64_t bytes, uint64_t seed = 1);

// "skim", "bandlist", "tagged", "general"; false for any other name.
bool listKindNamed(const std::string& name, ListKind& kind);

}  // namespace sky::bench
