#pragma once
// ADIF text for tests, written field by field with the lengths counted.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky::testing {

inline std::string adifField(std::string_view name, std::string_view value) {
  std::string out = "<";
  out.append(name).append(":").append(std::to_string(value.size())).append(">");
  return out.append(value).append(" ");
}

// One record from (name, value) pairs, ended by <EOR>.
inline std::string adifRecord(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) out += adifField(name, value);
  return out + "<EOR>\n";
}

// A complete EME QSO of Q1ABC with `call` on 144 MHz.
inline std::string emeQso(const std::string& call, const std::string& time = "010203",
                          const std::string& station = "Q1ABC") {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"CALL", call},    {"BAND", "2m"},     {"QSO_DATE", "20240102"}, {"TIME_ON", time},
      {"MODE", "JT65"},  {"PROP_MODE", "EME"}, {"GRIDSQUARE", "FN42"}};
  if (!station.empty()) fields.push_back({"STATION_CALLSIGN", station});
  return adifRecord(fields);
}

inline const char* kAdifHeader = "Exported log\n<ADIF_VER:5>3.1.4 <EOH>\n";

}  // namespace sky::testing
