// Writes the demonstration workspace and the files it is made from into a folder:
//   demo_tool FOLDER
// Every file is created new; an existing file of the same name stops the tool (scripts/make-demo.sh
// clears the folder's generated files first).
#include <cstdio>

#include "demo.h"
#include "platform/file.h"

using namespace sky;

namespace {

int fail(const std::string& what, const Error& e) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), e.text().c_str());
  return 1;
}

Error writeNew(const std::string& path, std::string_view bytes) {
  auto f = platform::File::createNew(path);
  if (!f.ok()) return f.error;
  if (Error e = f.value.writeAll(bytes)) return e;
  return f.value.close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_tool FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  std::vector<bench::DemoFile> files = bench::demoFiles();
  for (const bench::DemoFile& f : files)
    if (Error e = writeNew(platform::joinPath(folder, f.name), f.bytes)) return fail(f.name, e);
  auto ws = bench::demoWorkspace(files);
  if (!ws.ok()) return fail("demo workspace", ws.error);
  std::string path = platform::joinPath(folder, "demo-workspace.json");
  if (Error e = saveCopy(ws.value, path, bench::kDemoStation)) return fail(path, e);
  std::printf("%s: %zu QSOs, %zu evidence rows\n", path.c_str(), ws.value.QSOs.size(), ws.value.Evidence.size());
  return 0;
}
