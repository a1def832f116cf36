// The baseline of the ADIF benchmarks: the trustedqsl package's library reading the same log, field
// by field, keeping the ten fields an import keeps for every record (the same work as our reader's).
// Built by scripts/bench.sh only, against the installed library; the library ships no headers, so
// the few declarations of its ADIF interface it needs are written out here.
//   tqsl_adif PATH     prints the number of records read
#include <strings.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
enum TqslAdifStatus { kTqslSuccess = 0, kTqslEof = 11 };
struct TqslFieldDefinition {
  char name[65];
  char type[2];
  int rangeType;  // 0: no range check
  unsigned int maxLength;
  long minValue, maxValue;
  const char** enumStrings;
  void* userPointer;
};
struct TqslFieldResult {
  char name[65];
  char size[11];
  char type[2];
  unsigned char* data;
  unsigned int nameIndex;
  void* userPointer;
  int line;
};
int tqsl_beginADIF(void** adif, const char* path);
int tqsl_getADIFField(void* adif, TqslFieldResult* field, int* status, const TqslFieldDefinition* fields,
                      const char* const* types, unsigned char* (*allocator)(size_t));
int tqsl_endADIF(void** adif);
}

namespace {

unsigned char* allocate(size_t n) { return static_cast<unsigned char*>(std::malloc(n)); }

constexpr const char* kKept[] = {"CALL", "BAND", "FREQ",      "QSO_DATE",  "TIME_ON",
                                 "MODE", "SUBMODE", "PROP_MODE", "GRIDSQUARE", "STATION_CALLSIGN"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tqsl_adif PATH\n");
    return 2;
  }
  void* adif = nullptr;
  if (tqsl_beginADIF(&adif, argv[1]) != 0) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  // Every name accepted ("*"), any length, the data types of ADIF.
  TqslFieldDefinition fields[2] = {};
  fields[0].name[0] = '*';
  fields[0].maxLength = 1u << 30;
  const char* const types[] = {"A", "B", "D", "E", "G", "I", "L", "M", "N", "S", "T", ""};

  std::vector<std::array<std::string, std::size(kKept)>> records;
  std::array<std::string, std::size(kKept)> current;
  TqslFieldResult field{};
  int status = kTqslSuccess;
  for (;;) {
    if (tqsl_getADIFField(adif, &field, &status, fields, types, allocate) != 0) return 1;
    if (status == kTqslEof) break;
    if (status != kTqslSuccess) {
      std::fprintf(stderr, "%s: field %s: status %d\n", argv[1], field.name, status);
      return 1;
    }
    if (strcasecmp(field.name, "EOR") == 0) {
      records.push_back(std::move(current));
      current = {};
    } else if (strcasecmp(field.name, "EOH") == 0) {
      current = {};
    } else if (field.data) {
      for (size_t i = 0; i < std::size(kKept); ++i)
        if (strcasecmp(field.name, kKept[i]) == 0) current[i] = reinterpret_cast<const char*>(field.data);
    }
    std::free(field.data);
    field.data = nullptr;
  }
  tqsl_endADIF(&adif);
  std::printf("%zu records\n", records.size());
  return 0;
}
