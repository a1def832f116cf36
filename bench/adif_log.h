#pragma once
// A deterministic ADIF log of a given size, shaped like the logs of EME stations: a header, then
// records with the fields the reader keeps and the ones it reads past, tags in mixed case, some
// with type indicators. The same size always gives the same bytes.
#include <cstdint>
#include <string>

namespace bench {

class Random {  // splitmix64: small, fast and the same everywhere
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
  char letter() { return static_cast<char>('A' + below(26)); }
  char digit() { return static_cast<char>('0' + below(10)); }

 private:
  uint64_t state_;
};

inline void adifField(std::string& out, const char* name, const std::string& value, const char* type = nullptr) {
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  if (type) {
    out += ':';
    out += type;
  }
  out += '>';
  out += value;
  out += ' ';
}

// A log of at most `size` bytes; `records` receives its number of records, every one of which
// cleaning accepts for the station (whose callsign has more final letters than any generated one).
inline std::string adifLog(size_t size, size_t& records, const char* station = "QQ9XYZW") {
  Random rnd(20240101);
  std::string out = "Generated for benchmarks\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>BENCH <EOH>\r\n";
  static const char* kBands[][2] = {{"2m", "144.1"}, {"70cm", "432.065"}, {"23cm", "1296.05"},
                                    {"6m", "50.19"}, {"33CM", "902.1"},    {"1.25m", "222.1"}};
  static const char* kModes[][2] = {{"JT65", "JT65B"}, {"MFSK", "Q65"}, {"CW", ""}, {"FT8", ""}};
  records = 0;
  std::string rec, call, grid;
  for (;;) {
    rec.clear();
    call.clear();
    for (unsigned i = 0, n = 1 + rnd.below(2); i < n; ++i) call += rnd.letter();
    call += rnd.digit();
    for (unsigned i = 0, n = 1 + rnd.below(3); i < n; ++i) call += rnd.letter();
    if (rnd.below(20) == 0) call += "/P";
    grid = {static_cast<char>('A' + rnd.below(18)), static_cast<char>('A' + rnd.below(18)), rnd.digit(), rnd.digit()};
    if (rnd.below(2)) grid += {static_cast<char>('a' + rnd.below(24)), static_cast<char>('a' + rnd.below(24))};
    const auto& band = kBands[rnd.below(6)];
    const auto& mode = kModes[rnd.below(4)];
    std::string date = "20" + std::to_string(10 + rnd.below(15)) + "0" + std::to_string(1 + rnd.below(9)) +
                       std::to_string(10 + rnd.below(18));
    std::string time = std::to_string(10 + rnd.below(14)) + std::to_string(10 + rnd.below(50));
    if (rnd.below(2)) time += std::to_string(10 + rnd.below(50));

    adifField(rec, rnd.below(2) ? "CALL" : "call", call, rnd.below(4) ? nullptr : "S");
    adifField(rec, "QSO_DATE", date, "D");
    adifField(rec, "TIME_ON", time);
    adifField(rec, "TIME_OFF", time);
    adifField(rec, "BAND", band[0]);
    adifField(rec, "FREQ", band[1], "N");
    adifField(rec, "MODE", mode[0]);
    if (*mode[1]) adifField(rec, "SUBMODE", mode[1]);
    adifField(rec, "RST_SENT", "-2" + std::string(1, rnd.digit()));
    adifField(rec, "RST_RCVD", "-1" + std::string(1, rnd.digit()));
    if (rnd.below(10)) adifField(rec, "PROP_MODE", "EME");
    adifField(rec, "GRIDSQUARE", grid);
    adifField(rec, "STATION_CALLSIGN", station);
    adifField(rec, "MY_GRIDSQUARE", "JO62");
    adifField(rec, "TX_PWR", std::to_string(100 + rnd.below(900)));
    if (rnd.below(3) == 0) adifField(rec, "COMMENT", "nice signals <tnx> " + call);
    rec += "<EOR>\r\n";
    if (out.size() + rec.size() > size) break;
    out += rec;
    ++records;
  }
  return out;
}

}  // namespace bench
