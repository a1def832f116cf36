/*
 * Makes the demonstration and seed input files from a seeded Random and a pool of distinct
 * stations, then builds workspaces by importing them. All draws come from one Random, and a braced
 * list evaluates its elements left to right, so each file's bytes depend on the order of the calls
 * in demoFiles and seedFiles. demoWorkspace and seedWorkspace find files by name and import own
 * logs first, then directory evidence, then save an event. The first error stops the chain and is
 * returned together with the workspace built so far.
 */
#include "demo.h"

#include <cstdio>
#include <set>

#include "adif_log.h"
#include "base/decode_text.h"
#include "directory/bandlist.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "generator.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "logimport/preview.h"
#include "scope/events.h"
#include "scope/scope.h"

namespace sky::bench {

namespace {

// Stations of the made-up world. Callsigns of one to three letters after the digit come from the
// generator; the demo's own stations have four, so they never meet a generated one.
struct Station {
  // The grid has four characters, or six when makePool's draw picks six.
  std::string call, grid;
};

// Duplicate calls are dropped but their draws are still consumed, so every later file depends on
// how many draws this loop took.
std::vector<Station> makePool(Random& r, size_t n) {
  std::vector<Station> pool;
  std::set<std::string> seen;
  while (pool.size() < n) {
    Station s{callsign(r), grid(r, r.below(3) == 0 ? 6 : 4)};
    if (seen.insert(s.call).second) pool.push_back(s);
  }
  return pool;
}

// Output longer than the 32-byte buffer is cut short by snprintf; hhmm passes a third argument
// that its format never prints.
std::string stamp(const char* format, int a, int b, int c) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

// A day between the first and the last year, up to May in 2025 (the demo's present).
std::string dayIn(Random& r, int first, int last) {
  // Days stop at 28, so every month gets a valid date.
  int year = first + static_cast<int>(r.below(static_cast<uint64_t>(last - first + 1)));
  int month = 1 + static_cast<int>(r.below(year == 2025 ? 5 : 12));
  return stamp("%04d%02d%02d", year, month, 1 + static_cast<int>(r.below(28)));
}

std::string hhmm(Random& r) { return stamp("%02d%02d", static_cast<int>(r.below(24)), static_cast<int>(r.below(60)), 0); }

// The brace initializers elsewhere rely on this field order: station, band, day, time, mode,
// propagation. `with` points into a pool that must outlive the Qso.
struct Qso {
  const Station* with;
  std::string band, day, time, mode, prop;
};

const char* modeFor(Random& r, const std::string& band) {
  static const char* const k144[] = {"JT65B", "Q65-60A", "CW"};
  static const char* const k432[] = {"JT65C", "Q65-30B", "CW"};
  static const char* const k1296[] = {"CW", "Q65-15C", "JT65C"};
  if (band == "50") return "FT8";
  if (band == "144") return k144[r.below(3)];
  if (band == "432") return k432[r.below(3)];
  // Any band other than 50, 144 and 432 falls through to the 1296 MHz modes.
  return k1296[r.below(3)];
}

std::string adifLog(const std::vector<Qso>& qsos, std::string_view station, int withoutStation) {
  std::string out = "Skyrill demonstration log (made up)\r\n";
  adifField(out, "ADIF_VER", "3.1.4");
  adifField(out, "PROGRAMID", "SkyrillDemo");
  out += "<EOH>\r\n";
  // n advances only when withoutStation is nonzero. With 17, the 17th, 34th and every later 17th
  // record leave out STATION_CALLSIGN.
  int n = 0;
  for (const Qso& q : qsos) {
    adifField(out, "CALL", q.with->call);
    // Bands other than 1296, 432 and 144 are all written as 6m.
    adifField(out, "BAND", q.band == "1296" ? "23cm" : q.band == "432" ? "70cm" : q.band == "144" ? "2m" : "6m");
    adifField(out, "QSO_DATE", q.day, "D");
    adifField(out, "TIME_ON", q.time);
    adifField(out, "MODE", q.mode);
    if (!q.prop.empty()) adifField(out, "PROP_MODE", q.prop);
    adifField(out, "GRIDSQUARE", q.with->grid);
    // Some logging programs leave the station out; the import then assigns the selected station.
    if (withoutStation == 0 || ++n % withoutStation != 0) adifField(out, "STATION_CALLSIGN", std::string(station));
    out += "<EOR>\r\n";
  }
  return out;
}

std::string cabrilloLog(const std::vector<Qso>& qsos, std::string_view station, std::string_view grid) {
  std::string out = "START-OF-LOG: 3.0\nCALLSIGN: " + std::string(station) +
                    "\nCONTEST: EME CONTEST (made up)\nCATEGORY-OPERATOR: SINGLE-OP\n";
  for (const Qso& q : qsos) {
    // Days are eight digits here, so 20240413 becomes 2024-04-13. Every QSO line gets the mode DG,
    // whatever q.mode holds, and a four-character worked grid.
    std::string date = q.day.substr(0, 4) + "-" + q.day.substr(4, 2) + "-" + q.day.substr(6, 2);
    out += "QSO: " + q.band + " DG " + date + " " + q.time + " " + std::string(station) + " " + std::string(grid) +
           " " + q.with->call + " " + q.with->grid.substr(0, 4) + "\n";
  }
  return out + "END-OF-LOG:\n";
}

// The station's own log, 2016 to 2025: mostly 144 MHz by EME, some 432 and 1296, 6 m by sporadic E,
// a few QSOs of unknown or other propagation. Only the first 24 stations of the pool are worked by
// EME here; two more are worked on 144 only with a propagation that is not EME (to be reviewed).
std::string stationLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 140; ++i) {
    // Band and mode start empty. Mode is drawn after the band because modeFor's choice depends on
    // it.
    Qso q{&pool[r.below(24)], "", dayIn(r, 2016, 2025), hhmm(r), "", "EME"};
    uint64_t b = r.below(20);
    // Out of twenty draws, 12 give 144, 5 give 432, 2 give 1296 and one gives 50.
    q.band = b < 12 ? "144" : b < 17 ? "432" : b < 19 ? "1296" : "50";
    q.mode = modeFor(r, q.band);
    uint64_t p = r.below(20);
    // On 50 the propagation is always ES. On other bands it is left empty for one draw in twenty,
    // set to TR for one, and stays EME for the rest.
    if (q.band == "50") q.prop = "ES";
    else if (p == 0) q.prop = "";
    else if (p == 1) q.prop = "TR";
    qsos.push_back(q);
  }
  qsos.push_back({&pool[24], "144", "20230812", "0412", "CW", ""});
  qsos.push_back({&pool[25], "144", "20240603", "1930", "FT8", "TR"});
  // Of these 142 records, eight (the 17th through the 136th in steps of 17) have no station
  // callsign.
  return adifLog(qsos, kDemoStation, 17);
}

// The two weekends of the saved event, worked partly in the contest log below.
const char* const kEventDays[] = {"20240413", "20240414", "20240511", "20240512"};

std::string contestLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 14; ++i) {
    // Stations 18 to 29: some worked before, some for the first time in the contest.
    Qso q{&pool[18 + r.below(12)], i % 3 == 0 ? "432" : "144", kEventDays[r.below(4)], hhmm(r), "", ""};
    qsos.push_back(q);
  }
  return cabrilloLog(qsos, kDemoStation, "JO62");
}

std::string x1zdLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 24; ++i) {
    // Stations come from the first 30. The propagation is left empty when the draw is zero.
    Qso q{&pool[r.below(30)], "144", dayIn(r, 2019, 2025), hhmm(r), "", r.below(8) == 0 ? "" : "EME"};
    q.mode = modeFor(r, q.band);
    qsos.push_back(q);
  }
  return adifLog(qsos, "X1ZD", 0);
}

std::string bandList(const std::vector<Station>& pool) {
  std::string out = "# 2 m EME stations (made up)\n";
  // Every second station from 16 to 46 gives 16 lines. Stations 16, 18, 20 and 22 were also worked
  // in the station log.
  for (size_t i = 16; i < 48; i += 2) out += pool[i].call + " " + pool[i].grid.substr(0, 4) + "\n";
  return out + "Q1 FN42\n";  // no callsign: rejected
}

std::string emeTaggedList(Random& r, const std::vector<Station>& pool) {
  static const char* const kBands[] = {"2m", "70cm", "23cm", "432"};
  std::string out = "# SKYRILL BAND LIST 1\n// call, grid, mode, band\n";
  for (size_t i = 24; i < 48; ++i) {
    uint64_t k = r.below(10);
    std::string tag = k == 0 ? "MS" : "EME";
    // The band draw happens only when k is not 1, so whether a record has a band changes how many
    // draws later files see.
    std::string band = k == 1 ? "" : std::string(",") + kBands[r.below(4)];
    out += pool[i].call + "," + pool[i].grid + "," + tag + band + "\n";
  }
  return out;
}

std::string otherLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  static const Station other{"Q7OTHR", "KP03"};
  for (int i = 0; i < 30; ++i) {
    // Braced initialization evaluates the band draw, the day, the time and the propagation draw in
    // that order, which keeps the bytes reproducible.
    Qso q{&pool[10 + r.below(38)], r.below(3) == 0 ? "432" : "144", dayIn(r, 2022, 2025), hhmm(r), "",
          r.below(5) == 0 ? "TR" : "EME"};
    q.mode = modeFor(r, q.band);
    qsos.push_back(q);
  }
  return adifLog(qsos, other.call, 0);
}

std::string otherContest(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 12; ++i)
    qsos.push_back({&pool[30 + r.below(18)], i % 2 ? "1296" : "432", i < 6 ? "20231021" : "20231022", hhmm(r), "", ""});
  return cabrilloLog(qsos, "Q4CONT", "EM10");
}

std::string lookupList(const std::vector<Station>& pool) {
  std::string out = "# callsign, grid, name (made up)\n";
  // Stations 0, 3, ... 45 give 16 lines.
  for (size_t i = 0; i < 48; i += 3) out += pool[i].call + "," + pool[i].grid + ",Operator " + std::to_string(i) + "\n";
  return out + "Q5ZZZ\n";  // no grid field: excluded
}

std::string candidates(const std::vector<Station>& pool) {
  std::string out = "# heard on 144 MHz (made up)\n";
  for (size_t i = 0; i < 48; i += 4) out += pool[i].call + " -21 dB " + pool[i].grid + "\n";
  // These extra lines give a call that repeats an earlier one, a call with no report, and a line
  // holding two calls.
  out += pool[0].call + " again\nX1ZD\nCQ " + pool[1].call + " " + pool[2].call + "\n";
  return out;
}

const DemoFile& file(const std::vector<DemoFile>& files, std::string_view name) {
  for (const DemoFile& f : files)
    if (f.name == name) return f;
  // A name that isn't present yields this empty file, so the import runs on no bytes.
  static const DemoFile none;
  return none;
}

// The import of one of the station's own logs, confirmed.
Error importOwn(workspace& ws, const DemoFile& f, std::string_view owner, bool cabrillo) {
  auto text = decodeText(f.bytes);
  if (!text.ok()) return text.error;
  // The true flag passed to parseCabrillo is the same one importDirectory passes.
  auto read = cabrillo ? parseCabrillo(text.value, true) : parseADIF(text.value);
  if (!read.ok()) return read.error;
  // The preview sees the workspace as it stands, so importing the logs in a different order can
  // change what gets committed.
  auto preview = previewContacts(read.value, owner, ws);
  if (!preview.ok()) return preview.error;
  return commit(ws, preview.value.contacts);
}

// A directory import of another station's log or of a list.
Error importDirectory(workspace& ws, const DemoFile& f, std::string_view kind, std::string_view band = "") {
  auto text = decodeText(f.bytes);
  if (!text.ok()) return text.error;
  // The source is identified from the raw bytes and the file name, not from the decoded text.
  auto source = sourceId(f.bytes, f.name);
  if (!source.ok()) return source.error;
  std::vector<evidence> rows;
  // Band lists commit their own preview rows and never reach addDirectory.
  if (kind == "bandlist") {
    auto p = previewBandList(text.value, band, source.value, ws);
    if (!p.ok()) return p.error;
    return commitEvidence(ws, p.value.rows);
  }
  if (kind == "tagged" || kind == "general") {
    // The third argument is true only for a tagged list. A general list is read the same way but
    // is stored as lookup data, and that step reports no error.
    taggedList list = parseTagged(text.value, source.value, kind == "tagged");
    if (kind == "general") {
      storeLookup(ws, list.rows);
      return {};
    }
    rows = std::move(list.rows);
  } else {
    // Every kind other than cabrillo, including "adif", is read as ADIF.
    auto read = kind == "cabrillo" ? parseCabrillo(text.value, true) : parseADIF(text.value);
    if (!read.ok()) return read.error;
    rows = directoryContacts(read.value, source.value).rows;
  }
  return addDirectory(ws, rows).error;
}

// The X1ZD reference seed: X1ZD's own log of 2017 to 2025 on 144, 432 and 1296 MHz, mostly by EME
// with a few QSOs to review, and a contest weekend in 2024. Its stations come from a pool of their own.
std::string seedStationLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 96; ++i) {
    // Stations come from the first 30. Out of twenty band draws, 13 give 144, 5 give 432 and 2
    // give 1296.
    Qso q{&pool[r.below(30)], "", dayIn(r, 2017, 2025), hhmm(r), "", "EME"};
    uint64_t b = r.below(20);
    q.band = b < 13 ? "144" : b < 18 ? "432" : "1296";
    q.mode = modeFor(r, q.band);
    // Out of twenty-four draws, one leaves the propagation empty, one gives TR, and the rest keep
    // EME.
    uint64_t p = r.below(24);
    if (p == 0) q.prop = "";
    else if (p == 1) q.prop = "TR";
    qsos.push_back(q);
  }
  // Every 11th record has no station callsign: eight of the 96.
  return adifLog(qsos, "X1ZD", 11);
}

const char* const kSeedEventDays[] = {"20240921", "20240922", "20241019", "20241020"};

std::string seedContestLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 16; ++i) {
    // Stations come from 20 to 35; every fourth QSO is on 432.
    Qso q{&pool[20 + r.below(16)], i % 4 == 0 ? "432" : "144", kSeedEventDays[r.below(4)], hhmm(r), "", ""};
    qsos.push_back(q);
  }
  return cabrilloLog(qsos, "X1ZD", "KP21");
}

std::string seedBandList(const std::vector<Station>& pool, size_t first, const char* title) {
  std::string out = std::string("# ") + title + " (made up)\n";
  // In a pool of 60, a start of 18 gives 14 lines (18 to 57) and a start of 31 gives 10 lines (31
  // to 58).
  for (size_t i = first; i < pool.size(); i += 3) out += pool[i].call + " " + pool[i].grid.substr(0, 4) + "\n";
  return out;
}

std::string seedOtherLog(Random& r, const std::vector<Station>& pool) {
  std::vector<Qso> qsos;
  for (int i = 0; i < 40; ++i) {
    // Stations come from 12 to the end of the pool, so the pool must hold more than 12.
    Qso q{&pool[12 + r.below(pool.size() - 12)], r.below(4) == 0 ? "1296" : "144", dayIn(r, 2021, 2025), hhmm(r), "",
          "EME"};
    q.mode = modeFor(r, q.band);
    qsos.push_back(q);
  }
  return adifLog(qsos, "Q3OTHR", 0);
}

}  // namespace

std::vector<DemoFile> demoFiles() {
  Random r(20240413);
  // bandList, lookupList and candidates take no Random. Only the other files advance the draws, in
  // the order they are listed.
  std::vector<Station> pool = makePool(r, 48);
  return {
      {"station.adi", stationLog(r, pool)},      {"contest.log", contestLog(r, pool)},
      {"x1zd.adi", x1zdLog(r, pool)},            {"band-144.txt", bandList(pool)},
      {"eme-tagged.txt", emeTaggedList(r, pool)},   {"other-station.adi", otherLog(r, pool)},
      {"other-contest.log", otherContest(r, pool)}, {"lookup.txt", lookupList(pool)},
      {"candidates.txt", candidates(pool)},
  };
}

Result<workspace> demoWorkspace(const std::vector<DemoFile>& files) {
  Result<workspace> out;
  out.value = emptyWorkspace();
  workspace& ws = out.value;
  // Each step runs only if every earlier one succeeded. candidates.txt is written out but never
  // imported.
  Error e = importOwn(ws, file(files, "station.adi"), kDemoStation, false);
  if (!e) e = importOwn(ws, file(files, "contest.log"), kDemoStation, true);
  if (!e) e = importOwn(ws, file(files, "x1zd.adi"), "X1ZD", false);
  if (!e) e = importDirectory(ws, file(files, "band-144.txt"), "bandlist", "144");
  if (!e) e = importDirectory(ws, file(files, "eme-tagged.txt"), "tagged");
  if (!e) e = importDirectory(ws, file(files, "other-station.adi"), "adif");
  if (!e) e = importDirectory(ws, file(files, "other-contest.log"), "cabrillo");
  if (!e) e = importDirectory(ws, file(files, "lookup.txt"), "general");
  if (!e) {
    // These dates are the two weekends of kEventDays, which the contest log draws from.
    auto event = parseScope("Operating event", kDemoEvent, "2024-04-13 / 2024-04-14\n2024-05-11 / 2024-05-12");
    e = event.ok() ? saveEvent(ws, event.value, false) : event.error;
  }
  out.error = e;
  return out;
}

std::vector<DemoFile> seedFiles() {
  Random r(20241019);
  // A pool of 60, with its own seed, keeps the seed's stations apart from the demo's.
  std::vector<Station> pool = makePool(r, 60);
  return {
      {"x1zd-station.adi", seedStationLog(r, pool)},
      {"x1zd-contest.log", seedContestLog(r, pool)},
      {"band-144.txt", seedBandList(pool, 18, "2 m EME stations")},
      {"band-432.txt", seedBandList(pool, 31, "70 cm EME stations")},
      {"eme-tagged.txt", emeTaggedList(r, pool)},
      {"other-station.adi", seedOtherLog(r, pool)},
  };
}

Result<workspace> seedWorkspace(const std::vector<DemoFile>& files) {
  Result<workspace> out;
  out.value = emptyWorkspace();
  workspace& ws = out.value;
  // Both of X1ZD's logs are imported as own logs under kSeedStation; after them, nothing but
  // directory evidence and the event.
  Error e = importOwn(ws, file(files, "x1zd-station.adi"), kSeedStation, false);
  if (!e) e = importOwn(ws, file(files, "x1zd-contest.log"), kSeedStation, true);
  if (!e) e = importDirectory(ws, file(files, "band-144.txt"), "bandlist", "144");
  if (!e) e = importDirectory(ws, file(files, "band-432.txt"), "bandlist", "432");
  if (!e) e = importDirectory(ws, file(files, "eme-tagged.txt"), "tagged");
  if (!e) e = importDirectory(ws, file(files, "other-station.adi"), "adif");
  if (!e) {
    // These dates match kSeedEventDays, the days seedContestLog draws from.
    auto event = parseScope("Operating event", kSeedEvent, "2024-09-21 / 2024-09-22\n2024-10-19 / 2024-10-20");
    e = event.ok() ? saveEvent(ws, event.value, false) : event.error;
  }
  out.error = e;
  return out;
}

}  // namespace sky::bench
