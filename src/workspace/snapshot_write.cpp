// Writing a workspace as a snapshot file. The document is produced twice by the same code: once only
// to measure it against the limit, once into the file, so it never has to be held in memory whole.
#include <utility>
#include <vector>

#include "base/json.h"
#include "platform/file.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using Members = std::vector<std::pair<std::string_view, std::string_view>>;

void writeDocument(json::Sink& out, const Members& members) {
  out.put('{');
  for (size_t i = 0; i < members.size(); ++i) {
    out.newline(1);
    out.put(json::quote(members[i].first));
    out.put(std::string_view(": "));
    json::writeIndented(out, members[i].second, 1);
    if (i + 1 < members.size()) out.put(',');
  }
  if (!members.empty()) out.newline(0);
  out.put('}');
}

class MeasureSink : public json::Sink {
 protected:
  void take(std::string_view) override {}
};

class FileSink : public json::Sink {
 public:
  explicit FileSink(platform::File& file) : file_(file) {}
  const Error& error() const { return error_; }

 protected:
  void take(std::string_view chunk) override {
    if (!error_) error_ = file_.writeAll(chunk);
  }

 private:
  platform::File& file_;
  Error error_;
};

}  // namespace

Error saveCopy(const workspace& ws, const std::string& path, std::string_view profile, int64_t limit) {
  // raw in key order (std::map orders by bytes), with "Profile" replaced or put in its place.
  std::string profileText = json::quote(profile);
  Members members;
  bool placed = false;
  for (const auto& [key, value] : ws.raw) {
    if (!placed && key >= "Profile") {
      members.emplace_back("Profile", profileText);
      placed = true;
      if (key == "Profile") continue;
    }
    members.emplace_back(key, value);
  }
  if (!placed) members.emplace_back("Profile", profileText);

  // Stored values are re-indented byte by byte: text that is not JSON would come out corrupted.
  for (const auto& [key, value] : members)
    if (Error e = json::validate(value))
      return Error::of("Stored value of " + std::string(key) + " is not valid JSON: " + e.text());

  MeasureSink measure;
  writeDocument(measure, members);
  if (measure.written() > uint64_t(limit)) return Error::of("Snapshot exceeds size limit");

  Result<platform::File> created = platform::File::createNew(path);
  if (!created.ok()) return created.error;
  platform::File& file = created.value;
  FileSink sink(file);
  writeDocument(sink, members);
  sink.finish();
  Error failed = sink.error();
  if (!failed) failed = file.flush();
  Error closed = file.close();
  if (!failed) failed = closed;
  if (failed) (void)platform::removeFile(path);  // the first error is the one reported
  return failed;
}

}  // namespace sky
