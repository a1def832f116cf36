// Writes a deterministic generated directory list or SKIM candidate text of about the given size:
//   list_tool KIND PATH MIB [SEED]     KIND: skim, bandlist, tagged, general; SEED: another text (default 1)
// The file is created new (an existing file stops the tool). Prints the size and the number of lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "list_text.h"
#include "platform/file.h"

using namespace sky;

int main(int argc, char** argv) {
  bench::ListKind kind;
  if ((argc != 4 && argc != 5) || !bench::listKindNamed(argv[1], kind)) {
    std::fprintf(stderr, "usage: list_tool skim|bandlist|tagged|general PATH MIB [SEED]\n");
    return 2;
  }
  const uint64_t seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1;
  std::string text = bench::listText(kind, std::strtoull(argv[3], nullptr, 10) << 20, seed);
  auto file = platform::File::createNew(argv[2]);
  Error e = file.ok() ? file.value.writeAll(text) : file.error;
  if (!e && file.ok()) e = file.value.close();
  if (e) {
    std::fprintf(stderr, "%s: %s\n", argv[2], e.text().c_str());
    return 1;
  }
  std::printf("%s: %zu bytes, %zu lines\n", argv[2], text.size(),
              static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  return 0;
}
