// The ZIP reader: end record, central directory, local headers, stored and DEFLATE data.
#include "setup/zip.h"

#include <zlib.h>

#include <algorithm>

namespace sky::setup {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;

Error notZip() { return Error::of("not a valid ZIP archive"); }

// Little-endian fields at a position the caller has checked to lie inside `b`.
uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

// Whether [at, at + n) lies inside a buffer of `size` bytes, without overflow.
bool inside(uint64_t at, uint64_t n, uint64_t size) { return at <= size && n <= size - at; }

// Folders, links, devices and the like are not regular files: a name ending in a slash, the
// MS-DOS folder attribute, or on Unix-made entries a file type other than "regular".
bool isRegular(const std::string& name, uint16_t madeBy, uint32_t external) {
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return false;
  if (external & 0x10) return false;
  uint8_t host = madeBy >> 8;
  if (host == 3 || host == 19) {  // Unix, OS X: st_mode in the high half
    uint32_t mode = external >> 16;
    if (mode != 0 && (mode & 0170000) != 0100000) return false;
  }
  return true;
}

// The end record: the last signature from which the record and its comment reach the archive's end.
Result<size_t> findEnd(std::string_view b) {
  if (b.size() < kEndSize) return notZip();
  size_t lowest = b.size() > kEndSize + 0xFFFF ? b.size() - kEndSize - 0xFFFF : 0;
  for (size_t at = b.size() - kEndSize + 1; at-- > lowest;) {
    if (u32(b, at) == kEndSignature && at + kEndSize + u16(b, at + 20) == b.size()) return at;
  }
  return notZip();
}

// Makes `s` `size` bytes long, keeping its content, with room for exactly that many: a plain
// resize may reserve up to twice what was asked for.
void grow(std::string& s, size_t size) {
  std::string bigger;
  bigger.reserve(size);
  bigger.append(s);
  bigger.resize(size);
  s.swap(bigger);
}

}  // namespace

Result<ZipArchive> ZipArchive::open(std::string_view b) {
  Result<ZipArchive> result;
  auto end = findEnd(b);
  if (!end.ok()) return end.error;
  size_t e = end.value;
  uint16_t disk = u16(b, e + 4), cdDisk = u16(b, e + 6);
  uint16_t onDisk = u16(b, e + 8), count = u16(b, e + 10);
  uint32_t cdSize = u32(b, e + 12), cdOffset = u32(b, e + 16);
  if (disk != 0 || cdDisk != 0 || onDisk != count) return Error::of("multi-part ZIP archives are not supported");
  if (count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) {
    return Error::of("ZIP64 archives are not supported");
  }
  if (!inside(cdOffset, cdSize, e)) return notZip();
  if (uint64_t{count} * kCentralSize > cdSize) return notZip();  // more entries than the directory holds

  ZipArchive& zip = result.value;
  zip.bytes_ = b;
  zip.entries_.reserve(count);
  size_t at = cdOffset;
  const size_t cdEnd = static_cast<size_t>(cdOffset) + cdSize;
  for (uint16_t i = 0; i < count; ++i) {
    if (!inside(at, kCentralSize, cdEnd) || u32(b, at) != kCentralSignature) return notZip();
    uint16_t nameLength = u16(b, at + 28), extraLength = u16(b, at + 30), commentLength = u16(b, at + 32);
    uint64_t recordSize = uint64_t{kCentralSize} + nameLength + extraLength + commentLength;
    if (!inside(at, recordSize, cdEnd)) return notZip();
    ZipEntry entry;
    entry.flags = u16(b, at + 8);
    entry.method = u16(b, at + 10);
    entry.crc32 = u32(b, at + 16);
    entry.compressedSize = u32(b, at + 20);
    entry.uncompressedSize = u32(b, at + 24);
    entry.localOffset = u32(b, at + 42);
    entry.name = std::string(b.substr(at + kCentralSize, nameLength));
    entry.regular = isRegular(entry.name, u16(b, at + 4), u32(b, at + 38));
    if (entry.compressedSize == 0xFFFFFFFF || entry.uncompressedSize == 0xFFFFFFFF ||
        entry.localOffset == 0xFFFFFFFF) {
      return Error::of("ZIP64 archives are not supported");
    }
    zip.entries_.push_back(std::move(entry));
    at += recordSize;
  }
  return result;
}

Result<std::string_view> ZipArchive::openEntry(const ZipEntry& entry) const {
  const std::string_view b = bytes_;
  const uint64_t at = entry.localOffset;
  if (!inside(at, kLocalSize, b.size()) || u32(b, at) != kLocalSignature) {
    return Error::of("invalid local header of ZIP entry " + entry.name);
  }
  if (entry.flags & 0x41) return Error::of("encrypted ZIP entry " + entry.name);
  if (entry.method != 0 && entry.method != 8) {
    return Error::of("unsupported compression method " + std::to_string(entry.method) + " of ZIP entry " +
                     entry.name);
  }
  uint64_t start = at + kLocalSize + u16(b, at + 26) + u16(b, at + 28);
  if (!inside(start, entry.compressedSize, b.size())) {
    return Error::of("ZIP entry " + entry.name + " lies outside the archive");
  }
  return b.substr(start, entry.compressedSize);
}

Result<std::string> ZipArchive::readEntry(const ZipEntry& entry, std::string_view data, size_t limit) {
  Result<std::string> result;
  std::string& out = result.value;
  auto checkCrc = [&]() -> Error {
    uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(out.data()), out.size());
    if (crc != entry.crc32) return Error::of("checksum error in ZIP entry " + entry.name);
    return {};
  };
  if (entry.method == 0) {
    out.assign(data.substr(0, limit));
    if (data.size() <= limit) result.error = checkCrc();
    return result;
  }

  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Error::of("cannot start decompression");
  // The buffer starts at the declared size (within the limit) and grows only while the stream
  // gives more, never beyond the limit, whatever the entry declares.
  out.resize(std::min<size_t>(size_t{entry.uncompressedSize} + 1, limit));
  size_t produced = 0;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  size_t inputLeft = data.size();
  int status = Z_OK;
  while (produced < limit) {
    if (produced == out.size()) grow(out, std::min(limit, out.size() * 2));
    uInt inChunk = static_cast<uInt>(std::min<size_t>(inputLeft, 1u << 30));
    uInt outChunk = static_cast<uInt>(std::min<size_t>(out.size() - produced, 1u << 30));
    z.avail_in = inChunk;
    z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    z.avail_out = outChunk;
    status = inflate(&z, Z_NO_FLUSH);
    inputLeft -= inChunk - z.avail_in;
    produced += outChunk - z.avail_out;
    if (status == Z_STREAM_END) break;
    if (status == Z_BUF_ERROR && inputLeft == 0 && z.avail_out > 0) break;  // input ran out
    if (status != Z_OK && status != Z_BUF_ERROR) break;
  }
  inflateEnd(&z);
  out.resize(produced);
  if (status == Z_STREAM_END) {
    result.error = checkCrc();
  } else if (produced < limit) {
    result.error = Error::of(status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR
                                 ? "damaged compressed data in ZIP entry " + entry.name
                                 : "unexpected end of ZIP entry " + entry.name);
  }
  return result;
}

}  // namespace sky::setup
