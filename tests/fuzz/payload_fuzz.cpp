// The installer's payload as a ZIP archive with its manifest. Input layout: the first byte picks the
// edition (even: Standard, odd: X1ZD), the rest is the archive.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "platform/sha256.h"
#include "setup/payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::string_view edition = (static_cast<uint8_t>(all[0]) & 1) ? "X1ZD" : "Standard";
  all.remove_prefix(1);
  auto r = sky::setup::files(all, edition);
  if (!r.ok()) {
    check(!r.error.text().empty());
    return 0;
  }
  // Whatever is accepted holds exactly the edition's names, within the limits, each file matching
  // the manifest.
  auto names = sky::setup::acceptedNames(edition);
  check(r.value.size() == names.size());
  std::string manifest = r.value.at("SHA256.txt");
  for (char& c : manifest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  uint64_t total = 0;
  for (const auto& name : names) {
    auto f = r.value.find(name);
    check(f != r.value.end());
    check(f->second.size() <= sky::setup::kEntryLimit);
    total += f->second.size();
    if (name != sky::setup::kManifestName) {
      check(manifest.find(sky::sha256Hex(f->second).value) != std::string::npos);
    }
  }
  check(total <= sky::setup::kPayloadLimit);
  return 0;
}
