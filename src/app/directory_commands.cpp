/*
 * Runs the Directory menu's imports of other stations' evidence and the removal of an imported
 * file or the general lookup. Each import goes the same way: the operator chooses a file,
 * `readDirectoryFile` reads and decodes it, `readDirectoryRows` or the band-list preview turns it
 * into rows, a Yes/No question shows the counts, and only after Yes is the workspace changed and
 * `unsaved` raised. Every failure is reported through `fail` and leaves the workspace as it was.
 */
#include "app/directory_commands.h"

#include "app/refresh.h"
#include "app/view_names.h"
#include "base/decode_text.h"
#include "directory/bandlist.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "platform/read_limited.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// The file the operator chooses, read; `path` is empty when the dialog was cancelled or a step failed
// (and reported).
directoryFile chooseDirectoryFile(App& app, const std::string& kind) {
  std::string path = app.chooseFile(PickMode::open, kind);
  // An empty path means the dialog was cancelled or the choice was already reported; the empty
  // result tells the caller to stop.
  if (path.empty()) return {};
  app.working(openingText(path));
  auto file = readDirectoryFile(path);
  if (!file.ok()) {
    app.fail(file.error);
    return {};
  }
  return std::move(file.value);
}

// The file type offered in the open dialog: Cabrillo logs, ADIF files, and text for both list
// kinds.
const char* fileKind(directoryKind kind) {
  switch (kind) {
    case directoryKind::cabrillo: return "log";
    case directoryKind::adif: return "adi";
    default: return "txt";
  }
}

}  // namespace

Result<directoryFile> readDirectoryFile(const std::string& path) {
  Result<directoryFile> r;
  auto bytes = readLimited(path, kTextFileLimit);
  if (!bytes.ok()) return bytes.error;
  auto text = decodeText(bytes.value);
  if (!text.ok()) return text.error;
  // The id names the file by the bytes as read, before decoding.
  auto source = sourceId(bytes.value, baseName(path));
  // The id is computed from the raw bytes and the base name, so the same file read again gets the
  // same id.
  if (!source.ok()) return source.error;
  r.value = {path, std::move(text.value), std::move(source.value)};
  return r;
}

Result<directoryRows> readDirectoryRows(directoryKind kind, const directoryFile& file) {
  Result<directoryRows> r;
  // Tagged lists and the general lookup share one parser; the flag tells it which of the two it is
  // reading.
  if (kind == directoryKind::tagged || kind == directoryKind::general) {
    taggedList list = parseTagged(file.text, file.source, kind == directoryKind::tagged);
    r.value = {std::move(list.rows), list.excluded};
    return r;
  }
  auto records = kind == directoryKind::cabrillo ? parseCabrillo(file.text, true) : parseADIF(file.text);
  if (!records.ok()) return records.error;
  r.value = directoryContacts(records.value, file.source);
  return r;
}

void importBandList(App& app) {
  guarded(app, [&] {
    std::string band = app.band();
    // A band list claims one band, so "All bands" or an unknown band is refused before any dialog
    // opens.
    if (!validBand(band)) return app.fail("Select the known EME band before importing");
    directoryFile file = chooseDirectoryFile(app, "txt");
    if (file.path.empty()) return;

    // The preview is measured against the current workspace, so its duplicate count reflects what
    // is already stored.
    auto preview = previewBandList(file.text, band, file.source, app.current);
    if (!preview.ok()) return app.fail(preview.error);
    bandListPreview& p = preview.value;
    int rows = static_cast<int>(p.rows.size());
    if (!app.ask(bandListQuestion(rows, band, p.duplicates, p.rejected))) return;
    if (Error e = commitEvidence(app.current, std::move(p.rows))) return app.fail(e);
    // `unsaved` is raised only when rows were actually committed; a list of zero rows leaves it
    // unchanged.
    if (rows > 0) app.unsaved = true;
    app.changeView(view::dxTargets);
    // Set after `changeView`, so this line is the one left showing rather than the view's summary.
    app.setSummary(bandListSummary(rows, p.duplicates, p.rejected));
  });
}

void directoryImport(App& app, directoryKind kind) {
  guarded(app, [&] {
    directoryFile file = chooseDirectoryFile(app, fileKind(kind));
    if (file.path.empty()) return;

    // Contest logs carry no EME marking, so the operator must confirm before the file is even
    // parsed.
    if (kind == directoryKind::cabrillo &&
        !app.ask("Confirm these contest records are EME? They will be imported as directory evidence only.")) {
      return;
    }
    auto read = readDirectoryRows(kind, file);
    if (!read.ok()) return app.fail(read.error);
    std::vector<evidence>& rows = read.value.rows;
    int excluded = read.value.excluded;

    if (!app.ask(directoryQuestion(static_cast<int>(rows.size()), excluded, baseName(file.path)))) return;
    if (kind == directoryKind::general) {
      // The lookup is stored whatever its row count and always marks the workspace unsaved; it is
      // shown in its own view, not the target directory.
      storeLookup(app.current, rows);
      app.unsaved = true;
      return app.changeView(view::lookup);
    }
    int eligible = static_cast<int>(rows.size());
    auto added = addDirectory(app.current, std::move(rows));
    if (!added.ok()) return app.fail(added.error);
    if (added.value > 0) app.unsaved = true;
    app.changeView(view::dxTargets);
    // Rows that `addDirectory` did not add are reported separately: 10 eligible rows with 7 added
    // report 3 not added, besides the lines excluded while reading.
    app.notice(directoryResult(added.value, eligible - added.value, excluded));
  });
}

void resetLookup(App& app) {
  if (!app.ask("Remove the local general lookup from this workspace? Original files remain unchanged.")) return;
  removeLookup(app.current);
  // Raised even when the workspace had no lookup to remove.
  app.unsaved = true;
  app.changeView(view::lookup);
}

void removeSource(App& app) {
  const shownTableState& shown = app.shown;
  int row = app.port.selectedRow();
  // Only a row of the sources view names a source, and its first cell is the source id; any other
  // selection is refused.
  if (shown.shownView != view::sources || row < 0 ||
      static_cast<size_t>(row) >= shown.currentTable.Rows.size() ||
      shown.currentTable.Rows[static_cast<size_t>(row)].empty()) {
    return app.fail("Select a tracked directory import");
  }
  std::string source(shown.currentTable.Rows[static_cast<size_t>(row)].front());

  if (!app.ask("Remove this directory import? Original files and personal QSOs are retained. Save a new "
               "backup first.")) {
    return;
  }
  std::string path = app.chooseFile(PickMode::save, "json");
  if (path.empty()) return;
  // The rows to be removed stay in this copy, so that the removal can always be undone.
  app.working(savingText(path));
  // The backup is written before anything is removed; if saving fails the command stops with the
  // workspace untouched.
  if (Error e = saveCopy(app.current, path, app.owner())) return app.fail(e);

  auto removed = removeDirectorySource(app.current, source);
  if (!removed.ok()) return app.fail(removed.error);
  // Zero removed rows leave `unsaved` as it was, but the list is still refreshed.
  if (removed.value > 0) app.unsaved = true;
  refreshDataset(app);
}

}  // namespace sky
