#include "adif_log.h"

#include "generator.h"

namespace sky::bench {
namespace {

void field(std::string& out, const char* name, const std::string& value, const char* type = nullptr) {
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

struct BandForm {
  const char* band;
  const char* alias;
  const char* freq;
};
constexpr BandForm kForms[] = {{"50", "6m", "50.190"},    {"70", "4M", "70.200"},   {"144", "2m", "144.100"},
                               {"222", "1.25m", "222.100"}, {"432", "70cm", "432.065"}, {"902", "33CM", "902.100"},
                               {"1296", "23cm", "1296.050"}};

}  // namespace

std::string adifLog(size_t size, size_t& records) {
  Random rnd(20240101);
  std::string out = "Generated for benchmarks\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>BENCH <EOH>\r\n";
  records = 0;
  std::string rec;
  for (;;) {
    contact c = makeContact(rnd, kAdifStation);
    const BandForm* form = &kForms[0];
    for (const BandForm& f : kForms)
      if (c.Band == f.band) form = &f;
    rec.clear();
    field(rec, rnd.below(2) ? "CALL" : "call", c.Call, rnd.below(4) ? nullptr : "S");
    field(rec, "QSO_DATE", c.Day, "D");
    field(rec, "TIME_ON", rnd.below(2) ? c.UTC : c.UTC.substr(0, 4));
    field(rec, "TIME_OFF", c.UTC);
    field(rec, "BAND", rnd.below(2) ? form->band : form->alias);
    field(rec, "FREQ", form->freq, "N");
    field(rec, "MODE", c.Mode);
    field(rec, "RST_SENT", "-2" + std::to_string(rnd.below(10)));
    field(rec, "RST_RCVD", "-1" + std::to_string(rnd.below(10)));
    if (!c.Prop.empty()) field(rec, "PROP_MODE", c.Prop);
    if (!c.Grid.empty()) field(rec, "GRIDSQUARE", c.Grid);
    field(rec, "STATION_CALLSIGN", c.Station);
    field(rec, "MY_GRIDSQUARE", "JO62");
    field(rec, "TX_PWR", std::to_string(100 + rnd.below(900)));
    if (rnd.below(3) == 0) field(rec, "COMMENT", "nice signals <tnx> " + c.Call);
    rec += "<EOR>\r\n";
    if (out.size() + rec.size() > size) break;
    out += rec;
    ++records;
  }
  return out;
}

}  // namespace sky::bench
