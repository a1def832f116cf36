// The generated ADIF log as a file, and the least a program can do with such a file, for measuring
// whole processes against each other:
//   adif_tool write PATH MIB   writes the benchmarks' log of at most MIB MiB (created new)
//   adif_tool scan PATH        reads the file and counts its "<" with memchr: the yardstick process
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "adif_log.h"

namespace {

int write(const char* path, size_t mib) {
  size_t records = 0;
  std::string text = sky::bench::adifLog(mib << 20, records);
  FILE* f = std::fopen(path, "wbx");
  if (!f) {
    std::perror(path);
    return 1;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::perror(path);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu records, station %s\n", path, text.size(), records, sky::bench::kAdifStation);
  return 0;
}

int scan(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::perror(path);
    return 1;
  }
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0));
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  size_t tags = 0;
  for (const char *p = bytes.data(), *end = p + got; (p = static_cast<const char*>(std::memchr(p, '<', end - p)));
       ++p)
    ++tags;
  std::printf("%zu tags\n", tags);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return write(argv[2], std::strtoull(argv[3], nullptr, 10));
  if (argc == 3 && std::strcmp(argv[1], "scan") == 0) return scan(argv[2]);
  std::fprintf(stderr, "usage: adif_tool write PATH MIB | adif_tool scan PATH\n");
  return 2;
}
