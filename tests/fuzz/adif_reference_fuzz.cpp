// The fast ADIF reader against the plain reference reader of the unit tests, and the streaming
// import preview against the preview of the reference records: the same records, the same preview,
// the same message for any text, with every kernel of the fast reader. A difference aborts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "../reference/adif_reference.h"
#include "logimport/adif.h"
#include "logimport/preview.h"

namespace {

class Collect final : public sky::adifRecords {
 public:
  void record(const sky::contactText& read, size_t, size_t) override {
    read.copyTo(list.emplace_back());
  }
  std::vector<sky::contact> list;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto fast = sky::parseADIF(text);
  auto plain = sky::reference::parseADIF(text);
  check(fast.error.text() == plain.error.text());
  check(fast.value == plain.value);
  for (const sky::adifKernel& k : sky::adifKernels()) {
    Collect records;
    sky::Error e = k.read(text, records);
    check(e.text() == plain.error.text());
    check(e || records.list == plain.value);
  }

  // The owner is the station of the first record, or one of ours: some records are the owner's.
  std::string owner = plain.ok() && !plain.value.empty() ? plain.value[0].Station : "";
  if (owner.empty()) owner = "Q9XYZ";
  sky::workspace none;
  auto streamed = sky::previewADIF(text, owner, none);
  if (!plain.ok()) {
    check(streamed.error.text() == plain.error.text());
    return 0;
  }
  auto listed = sky::previewContacts(plain.value, owner, none);
  check(streamed.error.text() == listed.error.text());
  const sky::importPreview &a = streamed.value, &b = listed.value;
  check(a.contacts == b.contacts && a.issues == b.issues && a.rejected == b.rejected &&
        a.duplicates == b.duplicates && a.ownerAssigned == b.ownerAssigned && a.notEME == b.notEME);
  return 0;
}
