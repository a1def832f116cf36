/*
 * Builds the benchmark log deterministically: a fixed-seed Random drives makeContact for each
 * record, and adifField appends that record's fields with their byte lengths, so a given size
 * always yields the same bytes and record count.
 */
#include "adif_log.h"

#include "generator.h"

namespace sky::bench {
namespace {

struct BandForm {
  const char* band;
  const char* alias;
  const char* freq;
};
// The first entry, band 50, is also the form adifLog falls back to when a contact's band matches
// no entry.
constexpr BandForm kForms[] = {{"50", "6m", "50.190"},    {"70", "4M", "70.200"},   {"144", "2m", "144.100"},
                               {"222", "1.25m", "222.100"}, {"432", "70cm", "432.065"}, {"902", "33CM", "902.100"},
                               {"1296", "23cm", "1296.050"}};

}  // namespace

void adifField(std::string& out, const char* name, const std::string& value, const char* type) {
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
    // Draws pick the tag's case and whether an S type follows, so a reader has to match names
    // whatever their case.
    adifField(rec, rnd.below(2) ? "CALL" : "call", c.Call, rnd.below(4) ? nullptr : "S");
    adifField(rec, "QSO_DATE", c.Day, "D");
    adifField(rec, "TIME_ON", rnd.below(2) ? c.UTC : c.UTC.substr(0, 4));
    adifField(rec, "TIME_OFF", c.UTC);
    adifField(rec, "BAND", rnd.below(2) ? form->band : form->alias);
    adifField(rec, "FREQ", form->freq, "N");
    adifField(rec, "MODE", c.Mode);
    adifField(rec, "RST_SENT", "-2" + std::to_string(rnd.below(10)));
    adifField(rec, "RST_RCVD", "-1" + std::to_string(rnd.below(10)));
    if (!c.Prop.empty()) adifField(rec, "PROP_MODE", c.Prop);
    if (!c.Grid.empty()) adifField(rec, "GRIDSQUARE", c.Grid);
    adifField(rec, "STATION_CALLSIGN", c.Station);
    adifField(rec, "MY_GRIDSQUARE", "JO62");
    adifField(rec, "TX_PWR", std::to_string(100 + rnd.below(900)));
    // This value holds a "<", so a reader stays in step only by skipping values by their length;
    // the "<" scan counts it as one more tag.
    if (rnd.below(3) == 0) adifField(rec, "COMMENT", "nice signals <tnx> " + c.Call);
    rec += "<EOR>\r\n";
    // Only records are checked against size, so a size below the header's length still returns the
    // header, with records zero.
    if (out.size() + rec.size() > size) break;
    out += rec;
    ++records;
  }
  return out;
}

}  // namespace sky::bench
