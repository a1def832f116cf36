// Verification of the payload: accepted names, size limits, complete reads and the manifest.
#include "setup/payload.h"

#include <algorithm>
#include <set>

#include "platform/sha256.h"
#include "setup/zip.h"

namespace sky::setup {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits on any run of whitespace, so leading, trailing or doubled spaces give no empty fields.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Only A-F are lowered, so manifest digits in upper case match the computed digest.
std::string lowerHex(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Checks the manifest's lines against the recorded files; the number of verified names.
Result<size_t> verifyManifest(const payloadFiles& recorded) {
  // at() cannot miss here because files checks that every accepted name, the manifest included, is
  // recorded before calling this.
  std::string_view text = trimmed(recorded.at(std::string(kManifestName)));
  std::set<std::string_view> verified;
  size_t at = 0;
  for (;;) {
    // The text is trimmed first, so a trailing newline adds no empty last line; a blank line
    // inside has no fields and fails.
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    Error failed = Error::of("package checksum failed: " + std::string(line));
    std::vector<std::string_view> f = fields(line);
    // Each line must be exactly digest and name; a line naming the manifest or a name already
    // verified fails.
    if (f.size() != 2 || f[1] == kManifestName || verified.count(f[1])) return failed;
    auto file = recorded.find(std::string(f[1]));
    if (file == recorded.end()) return failed;
    auto digest = sha256Hex(file->second);
    if (!digest.ok()) return digest.error;
    if (digest.value != lowerHex(f[0])) return failed;
    verified.insert(file->first);
    // The loop ends after the line with no newline after it, so every line is checked.
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return verified.size();
}

}  // namespace

std::vector<std::string> acceptedNames(std::string_view edition) {
  std::vector<std::string> names = {"Skyrill.exe",         "Skyrill.ico",
                                    "SkyrillQuery.exe",    "Skyrill_Artwork.png",
                                    "Skyrill_Data_Sources.html", "Skyrill_Operating_Guide.pdf",
                                    "Safe_Start.cmd",      "Startup_Instructions.txt"};
  // Only the X1ZD edition requires the extra seed file.
  if (edition == "X1ZD") names.push_back("X1ZD_Reference_Seed.json");
  names.emplace_back(kManifestName);
  return names;
}

Result<payloadFiles> files(std::string_view payload, std::string_view edition) {
  const std::vector<std::string> accepted = acceptedNames(edition);
  auto zip = ZipArchive::open(payload);
  if (!zip.ok()) return zip.error;

  payloadFiles recorded;
  uint64_t total = 0;
  for (const ZipEntry& entry : zip.value.entries()) {
    Error invalid = Error::of("invalid package entry: " + entry.name);
    bool known = std::find(accepted.begin(), accepted.end(), entry.name) != accepted.end();
    // Unknown names, repeated names and non-regular entries are all refused under the same
    // message.
    if (!known || recorded.count(entry.name) || !entry.regular) return invalid;
    // Declared sizes are checked against both limits before any entry is read.
    if (entry.uncompressedSize > kEntryLimit) return invalid;
    total += entry.uncompressedSize;
    if (total > kPayloadLimit) return Error::of("package too large");
    auto data = zip.value.openEntry(entry);
    if (!data.ok()) return data.error;
    // One byte past the declaration is enough to see that an entry holds more than it declares;
    // the declaration is within the entry limit, so no entry makes more than that limit + 1 bytes.
    auto bytes = ZipArchive::readEntry(entry, data.value, size_t{entry.uncompressedSize} + 1);
    // A read that fails, comes up short or yields the extra byte is refused, so every kept entry
    // matches its declared size.
    if (!bytes.ok() || bytes.value.size() != entry.uncompressedSize) {
      return Error::of("invalid payload: " + entry.name);
    }
    recorded.emplace(entry.name, std::move(bytes.value));
  }
  // Every accepted name must be present; together with the checks above, the payload holds exactly
  // the accepted set.
  for (const std::string& name : accepted) {
    if (!recorded.count(name)) return Error::of("missing " + name);
  }
  auto verified = verifyManifest(recorded);
  if (!verified.ok()) return verified.error;
  // Every recorded file except the manifest must have a verified manifest line; a manifest that
  // skips one fails here.
  if (verified.value != recorded.size() - 1) return Error::of("incomplete checksum manifest");
  return recorded;
}

}  // namespace sky::setup
