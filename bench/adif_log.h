#pragma once
// A deterministic ADIF log of a given size, shaped like the logs of EME stations: a header, then
// records with the fields the reader keeps and the ones it reads past, tags in mixed case, some with
// type indicators, bands written as names or aliases beside their frequency.
#include <cstddef>
#include <string>

namespace sky::bench {

// The station of every record: a callsign with more final letters than any generated one, so that
// cleaning accepts every record for it.
inline constexpr const char* kAdifStation = "Q0SKYW";

// Appends one field: the tag <NAME:LENGTH[:TYPE]>, the value, a space.
void adifField(std::string& out, const char* name, const std::string& value, const char* type = nullptr);

// A log of at most `size` bytes; `records` receives its number of records.
std::string adifLog(size_t size, size_t& records);

}  // namespace sky::bench
