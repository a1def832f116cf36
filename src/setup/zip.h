#pragma once
// A ZIP archive held in memory, read by its central directory. Every offset and size in the archive
// is checked against the bytes before it is used. Entries are stored or compressed with DEFLATE
// (zlib); their CRC-32 is checked when an entry has been read to its end. No ZIP64, no encryption.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky::setup {

struct ZipEntry {
  std::string name;
  uint16_t method = 0;             // 0 stored, 8 DEFLATE
  uint16_t flags = 0;              // general purpose bit flags
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;   // as declared by the central directory
  uint32_t localOffset = 0;        // of the entry's local header
  bool regular = true;             // false for folders, links, devices and other special entries
};

class ZipArchive {
 public:
  // Reads the central directory of `bytes`, which must outlive the archive.
  static Result<ZipArchive> open(std::string_view bytes);

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // The entry's compressed data, after its local header has been checked.
  Result<std::string_view> openEntry(const ZipEntry& entry) const;

  // Reads an opened entry from the start, producing at most `limit` bytes however much the data
  // would give: a stream that holds more stops at the limit, unchecked (its length tells). A stream
  // that ends within the limit has its CRC-32 compared with the declared one.
  static Result<std::string> readEntry(const ZipEntry& entry, std::string_view data, size_t limit);

 private:
  std::string_view bytes_;
  std::vector<ZipEntry> entries_;
};

}  // namespace sky::setup
