#pragma once
// A tiny ZIP writer for tests: entries stored or compressed with DEFLATE (zlib), each field of the
// headers open to being set wrong on purpose, so that the reader can be shown bad archives.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::testing {

struct ZipItem {
  std::string name;
  std::string data;
  uint16_t method = 8;                      // 0 stored, 8 DEFLATE, anything else as given
  std::optional<uint32_t> declaredSize;     // the uncompressed size written in the headers
  std::optional<uint32_t> crc;              // the CRC-32 written in the headers
  uint16_t madeBy = 0x0314;                 // Unix, version 2.0
  uint32_t external = 0100644u << 16;       // a regular file, rw-r--r--
};

inline void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Raw DEFLATE of `data` (no zlib header), as ZIP entries hold it.
inline std::string deflateRaw(std::string_view data) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline uint32_t crcOf(std::string_view data) {
  return static_cast<uint32_t>(crc32_z(0L, reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

inline std::string buildZip(const std::vector<ZipItem>& items, std::string_view comment = {}) {
  std::string out, central;
  for (const ZipItem& item : items) {
    std::string body = item.method == 8 ? deflateRaw(item.data) : item.data;
    uint32_t crc = item.crc.value_or(crcOf(item.data));
    uint32_t size = item.declaredSize.value_or(static_cast<uint32_t>(item.data.size()));
    uint32_t offset = static_cast<uint32_t>(out.size());
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, 0);
    put16(out, item.method);
    put32(out, 0);  // time and date: 1980-00-00 00:00
    put32(out, crc);
    put32(out, static_cast<uint32_t>(body.size()));
    put32(out, size);
    put16(out, static_cast<uint32_t>(item.name.size()));
    put16(out, 0);
    out += item.name;
    out += body;

    put32(central, 0x02014b50);
    put16(central, item.madeBy);
    put16(central, 20);
    put16(central, 0);
    put16(central, item.method);
    put32(central, 0);
    put32(central, crc);
    put32(central, static_cast<uint32_t>(body.size()));
    put32(central, size);
    put16(central, static_cast<uint32_t>(item.name.size()));
    put16(central, 0);  // extra
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    put32(central, item.external);
    put32(central, offset);
    central += item.name;
  }
  uint32_t cdOffset = static_cast<uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(items.size()));
  put16(out, static_cast<uint32_t>(items.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, cdOffset);
  put16(out, static_cast<uint32_t>(comment.size()));
  out += comment;
  return out;
}

}  // namespace sky::testing
