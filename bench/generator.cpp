/*
 * Makes seeded made-up contacts and evidence rows and streams them as a snapshot JSON document
 * into a json::Sink, which here discards the text, writes it to a file or gathers it in a string.
 * writeSnapshot draws the evidence rows first and then the contacts from one Random. So for a
 * given seed each contact depends on how many rows came before it. shapeForBytes sizes a shape by
 * writing a sample through the discarding sink. benchWorkspace parses a gathered document and
 * keeps the result for later calls.
 */
#include "generator.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/file.h"
#include "workspace/records.h"

namespace sky::bench {
namespace {

const char* const kBands[] = {"50", "70", "144", "222", "432", "902", "1296"};
const char* const kModes[] = {"JT65B", "JT65C", "Q65-60A", "Q65-30B", "CW", "FSK441", "SSB"};

// Gives one of `count` consecutive characters from `first`: letter(r, 'A', 18) yields 'A' to 'R'.
char letter(Random& r, char first, int count) { return static_cast<char>(first + r.below(count)); }

// Only the byte count that the base sink keeps through written() is wanted, so each chunk is
// dropped.
class CountSink : public json::Sink {
 protected:
  void take(std::string_view) override {}
};

class FileSink : public json::Sink {
 public:
  explicit FileSink(platform::File& f) : file_(f) {}
  // Holds the first write failure; once it is set, later chunks are skipped rather than written
  // after a gap.
  Error error;

 protected:
  void take(std::string_view chunk) override {
    if (!error) error = file_.writeAll(chunk);
  }

 private:
  platform::File& file_;
};

class StringSink : public json::Sink {
 public:
  std::string text;

 protected:
  void take(std::string_view chunk) override { text.append(chunk); }
};

// Writes one array of records, each written compact by `encode` and re-indented.
template <class Make>
void writeArray(json::Sink& out, size_t count, Make make) {
  if (count == 0) {
    out.put(std::string_view("[]"));
    return;
  }
  out.put('[');
  std::string record;
  for (size_t i = 0; i < count; ++i) {
    record.clear();
    make(record);
    out.newline(2);
    json::writeIndented(out, record, 2);
    if (i + 1 < count) out.put(',');
  }
  out.newline(1);
  out.put(']');
}

}  // namespace

uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The result is 3 to 5 characters long, because it takes 1 to 3 letters.
std::string callsign(Random& r) {
  std::string call = "Q";
  call.push_back(letter(r, '0', 10));
  int letters = 1 + static_cast<int>(r.below(3));
  for (int i = 0; i < letters; ++i) call.push_back(letter(r, 'A', 26));
  return call;
}

// Field letters run from A to R and subsquare letters from A to X. Any length below 6 gives the
// 4-character form.
std::string grid(Random& r, int length) {
  std::string g;
  g.push_back(letter(r, 'A', 18));
  g.push_back(letter(r, 'A', 18));
  g.push_back(letter(r, '0', 10));
  g.push_back(letter(r, '0', 10));
  if (length >= 6) {
    g.push_back(letter(r, 'A', 24));
    g.push_back(letter(r, 'A', 24));
  }
  return g;
}

// Days stop at 28 so that every month gives a valid date.
std::string day(Random& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", 2000 + static_cast<int>(r.below(25)),
                1 + static_cast<int>(r.below(12)), 1 + static_cast<int>(r.below(28)));
  return buf;
}

// The draws happen in a fixed order, so reordering them changes every later record for the same
// seed. Prop is empty one time in four. Grid is empty one time in three, and otherwise 4 or 6
// characters with equal odds.
contact makeContact(Random& r, std::string_view station) {
  contact c;
  c.Call = callsign(r);
  c.Band = kBands[r.below(7)];
  c.Day = day(r);
  char utc[8];
  std::snprintf(utc, sizeof utc, "%02d%02d%02d", static_cast<int>(r.below(24)), static_cast<int>(r.below(60)),
                static_cast<int>(r.below(60)));
  c.UTC = utc;
  c.Mode = kModes[r.below(7)];
  c.Prop = r.below(4) == 0 ? "" : "EME";
  uint64_t g = r.below(3);
  c.Grid = g == 0 ? "" : grid(r, g == 1 ? 4 : 6);
  c.Station = std::string(station);
  return c;
}

evidence makeEvidence(Random& r) {
  evidence e;
  e.Call = callsign(r);
  e.Band = kBands[r.below(7)];
  e.Date = day(r);
  // The year is taken from the first four digits of the date just drawn, so the two always agree.
  e.Year = std::stoll(e.Date.substr(0, 4));
  e.Grid = grid(r, 4);
  std::string source = "Skyrill:bench-";  // appended: GCC 12 warns wrongly about "text" + std::string in the 32-bit build
  source += std::to_string(r.below(20));
  e.Source = source;
  e.Kind = "Band list";
  return e;
}

void writeSnapshot(json::Sink& out, const SnapshotShape& shape) {
  Random r(shape.seed);
  out.put(std::string_view("{\n  \"Evidence\": "));
  writeArray(out, shape.evidence, [&](std::string& s) { appendEvidenceJson(s, makeEvidence(r)); });
  out.put(std::string_view(",\n  \"LastImport\": null,\n  \"Profile\": "));
  out.put(json::quote(shape.profile));
  out.put(std::string_view(",\n  \"QSOs\": "));
  writeArray(out, shape.contacts, [&](std::string& s) { appendContactJson(s, makeContact(r, shape.profile)); });
  out.put(std::string_view(",\n  \"Watch\": null\n}"));
}

// The sample holds 1000 groups, so perGroup also carries a thousandth of the fixed wrapper text.
// If the sample writes 900,000 bytes, then perGroup is 900, and a request for 9,000,000 bytes
// gives 10,000 groups: 40,000 contacts and 10,000 rows.
SnapshotShape shapeForBytes(uint64_t bytes, uint64_t seed) {
  SnapshotShape sample;
  sample.seed = seed;
  sample.contacts = 4000;
  sample.evidence = 1000;
  CountSink count;
  writeSnapshot(count, sample);
  double perGroup = static_cast<double>(count.written()) / 1000.0;  // four contacts and one row
  SnapshotShape shape = sample;
  size_t groups = static_cast<size_t>(static_cast<double>(bytes) / perGroup);
  shape.contacts = 4 * groups;
  shape.evidence = groups;
  return shape;
}

// The file is closed even after a write error. A write error is reported ahead of a close error.
Result<uint64_t> writeSnapshotFile(const std::string& path, const SnapshotShape& shape) {
  Result<uint64_t> result;
  Result<platform::File> file = platform::File::createNew(path);
  if (!file.ok()) {
    return file.error;
  }
  FileSink sink(file.value);
  writeSnapshot(sink, shape);
  sink.finish();
  result.error = sink.error;
  Error closed = file.value.close();
  if (!result.error) result.error = closed;
  result.value = sink.written();
  return result;
}

// The whole document is held as one string and moved into the parser.
Result<workspace> generatedWorkspace(const SnapshotShape& shape) {
  StringSink sink;
  writeSnapshot(sink, shape);
  sink.finish();
  return parseSnapshot(std::move(sink.text));
}

// Workspaces are cached by count and station, with the default seed of 1. References into a
// std::map stay valid as more entries are added, so earlier callers keep theirs. An odd count gets
// half of it rounded down as rows: 5 QSOs give 2.
const workspace& benchWorkspace(size_t qsos, std::string_view station) {
  static std::map<std::pair<size_t, std::string>, workspace> made;
  std::pair<size_t, std::string> key{qsos, std::string(station)};
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  SnapshotShape shape;
  shape.contacts = qsos;
  shape.evidence = qsos / 2;
  shape.profile = key.second;
  Result<workspace> ws = generatedWorkspace(shape);
  if (!ws.ok()) {
    std::fprintf(stderr, "Generating the workspace failed: %s\n", ws.error.text().c_str());
    std::exit(1);
  }
  return made.emplace(std::move(key), std::move(ws.value)).first->second;
}

}  // namespace sky::bench
