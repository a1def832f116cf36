#include "app/export_command.h"

#include "analysis/csv.h"
#include "base/text.h"
#include "directory/sources.h"
#include "platform/file.h"

namespace sky {

namespace {

// The extension is taken from the file name alone: a dot in a folder name does not count.
bool csvExtension(const std::string& path) {
  std::string_view name = baseName(path);
  size_t dot = name.rfind('.');
  return dot != std::string_view::npos && upperAscii(name.substr(dot)) == ".CSV";
}

}  // namespace

void exportView(App& app) {
  const shownTableState& shown = app.shown;
  if (shown.currentTable.Headers.empty()) return;

  std::string path = app.chooseFile(PickMode::save, "csv");
  if (path.empty()) return;
  if (!csvExtension(path)) return app.fail("Use a new .csv filename");

  app.working(savingText(path));
  // Created new: an existing file is never replaced, whatever the save dialog asked.
  auto file = platform::File::createNew(path);
  if (!file.ok()) return app.fail(file.error);
  exportColumns columns =
      exportWithContext(shown.currentTable.Headers, shown.shownStation, shown.shownScope, shown.scopedView);
  Error written = writeTable([&file](std::string_view bytes) { return file.value.writeAll(bytes); },
                             columns.headers, shown.currentTable.Rows, columns.context);
  Error closed = file.value.close();
  if (written || closed) {
    // A partial file would pass for an export; the write error says more than a removal error.
    (void)platform::removeFile(path);
    return app.fail(written ? written : closed);
  }
  app.notice("Exported: " + path);
}

}  // namespace sky
