#include "app/directory_commands.h"

#include "app/refresh.h"
#include "app/views.h"
#include "directory/bandlist.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "logimport/textinput.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// A chosen file's bytes, its decoded text and its source id; `path` is empty when the dialog was
// cancelled or a step failed (and reported).
struct directoryFile {
  std::string path;
  std::string text;
  std::string source;
};

directoryFile readDirectoryFile(App& app, const std::string& kind) {
  auto path = app.port.pick(PickMode::open, kind);
  if (!path.ok()) {
    app.fail(path.error);
    return {};
  }
  if (path.value.empty()) return {};
  auto bytes = readLimited(path.value, kTextFileLimit);
  if (!bytes.ok()) {
    app.fail(bytes.error);
    return {};
  }
  auto text = decodeText(bytes.value);
  if (!text.ok()) {
    app.fail(text.error);
    return {};
  }
  // The id names the file by the bytes as read, before decoding.
  auto source = sourceId(bytes.value, baseName(path.value));
  if (!source.ok()) {
    app.fail(source.error);
    return {};
  }
  return {std::move(path.value), std::move(text.value), std::move(source.value)};
}

const char* fileKind(directoryKind kind) {
  switch (kind) {
    case directoryKind::cabrillo: return "log";
    case directoryKind::adif: return "adi";
    default: return "txt";
  }
}

}  // namespace

void importBandList(App& app) {
  std::string band = app.band();
  if (!validBand(band)) return app.fail("Select the known EME band before importing");
  directoryFile file = readDirectoryFile(app, "txt");
  if (file.path.empty()) return;

  auto preview = previewBandList(file.text, band, file.source, app.current);
  if (!preview.ok()) return app.fail(preview.error);
  const bandListPreview& p = preview.value;
  if (!app.ask("Import " + std::to_string(p.rows.size()) + " undated station band claims on " + band +
               " MHz?\n" + std::to_string(p.duplicates) + " duplicate, " + std::to_string(p.rejected) +
               " rejected.\nConfirm the stations are known to support EME on this band. No personal "
               "worked credit is created.")) {
    return;
  }
  if (Error e = commitEvidence(app.current, p.rows)) return app.fail(e);
  if (!p.rows.empty()) app.unsaved = true;
  app.changeView(view::dxTargets);
  app.setSummary("Imported " + std::to_string(p.rows.size()) + " band claims; " +
                 std::to_string(p.duplicates) + " duplicate; " + std::to_string(p.rejected) +
                 " rejected. Save snapshot to retain.");
}

void directoryImport(App& app, directoryKind kind) {
  directoryFile file = readDirectoryFile(app, fileKind(kind));
  if (file.path.empty()) return;

  std::vector<evidence> rows;
  int excluded = 0;
  if (kind == directoryKind::tagged || kind == directoryKind::general) {
    taggedList list = parseTagged(file.text, file.source, kind == directoryKind::tagged);
    rows = std::move(list.rows);
    excluded = list.excluded;
  } else {
    if (kind == directoryKind::cabrillo &&
        !app.ask("Confirm these contest records are EME? They will be imported as directory evidence only.")) {
      return;
    }
    auto records = kind == directoryKind::cabrillo ? parseCabrillo(file.text, true) : parseADIF(file.text);
    if (!records.ok()) return app.fail(records.error);
    directoryRows found = directoryContacts(records.value, file.source);
    rows = std::move(found.rows);
    excluded = found.excluded;
  }

  if (!app.ask(std::to_string(rows.size()) + " eligible records; " + std::to_string(excluded) +
               " excluded.\nImport " + std::string(baseName(file.path)) +
               "? No personal worked credit is created.")) {
    return;
  }
  if (kind == directoryKind::general) {
    storeLookup(app.current, rows);
    app.unsaved = true;
    return app.changeView(view::lookup);
  }
  auto added = addDirectory(app.current, rows);
  if (!added.ok()) return app.fail(added.error);
  if (added.value > 0) app.unsaved = true;
  app.changeView(view::dxTargets);
  app.notice(std::to_string(added.value) + " new directory evidence records; " +
             std::to_string(static_cast<int>(rows.size()) - added.value) + " duplicates; " +
             std::to_string(excluded) + " excluded.");
}

void resetLookup(App& app) {
  if (!app.ask("Remove the local general lookup from this workspace? Original files remain unchanged.")) return;
  removeLookup(app.current);
  app.unsaved = true;
  app.changeView(view::lookup);
}

void removeSource(App& app) {
  const shownTableState& shown = app.shown;
  int row = app.port.selectedRow();
  if (shown.shownView != view::sources || row < 0 ||
      static_cast<size_t>(row) >= shown.currentTable.Rows.size() ||
      shown.currentTable.Rows[static_cast<size_t>(row)].empty()) {
    return app.fail("Select a tracked directory import");
  }
  std::string source = shown.currentTable.Rows[static_cast<size_t>(row)].front();

  if (!app.ask("Remove this directory import? Original files and personal QSOs are retained. Save a new "
               "backup first.")) {
    return;
  }
  auto path = app.port.pick(PickMode::save, "json");
  if (!path.ok()) return app.fail(path.error);
  if (path.value.empty()) return;
  // The rows to be removed stay in this copy, so that the removal can always be undone.
  if (Error e = saveCopy(app.current, path.value, app.owner())) return app.fail(e);

  auto removed = removeDirectorySource(app.current, source);
  if (!removed.ok()) return app.fail(removed.error);
  if (removed.value > 0) app.unsaved = true;
  refreshDataset(app);
}

}  // namespace sky
