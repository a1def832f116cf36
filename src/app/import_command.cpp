/*
 * Imports the station's own ADIF or Cabrillo log into the in-memory workspace. importFile checks
 * the station callsign, has the operator pick a file, and calls previewLog to read and decode it
 * within kTextFileLimit. readAndPreview then parses the text and compares it with the workspace.
 * Only after the operator confirms the preview are the new contacts committed. The last-import
 * view and the summary line are set afterwards.
 */
#include "app/import_command.h"

#include "app/view_names.h"
#include "base/decode_text.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "platform/read_limited.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// ADIF goes straight to previewADIF, and `eme` has no effect on it. Cabrillo is parsed first with
// the EME flag, and a parse error is returned unchanged.
Result<importPreview> readAndPreview(std::string_view text, bool cabrillo, bool eme,
                                     const std::string& station, const workspace& ws) {
  if (!cabrillo) return previewADIF(text, station, ws);
  auto records = parseCabrillo(text, eme);
  if (!records.ok()) return records.error;
  return previewContacts(records.value, station, ws);
}

}  // namespace

std::string previewLines(const std::string& path, const std::string& station, const importPreview& p) {
  return "File: " + path + "\nStation: " + station + "\nNew: " + std::to_string(p.contacts.size()) +
         "\nDuplicates: " + std::to_string(p.duplicates) + "\nRejected: " + std::to_string(p.rejected) +
         "\nMissing owner assigned to selected station: " + std::to_string(p.ownerAssigned) +
         "\nNot confirmed EME: " + std::to_string(p.notEME);
}

std::string importSummary(const importPreview& p) {
  return "Import complete: " + std::to_string(p.contacts.size()) + " added, " + std::to_string(p.duplicates) +
         " duplicates, " + std::to_string(p.rejected) + " rejected. Save snapshot to retain changes.";
}

Result<importPreview> previewLog(App& app, const std::string& path, bool cabrillo, const std::string& station) {
  app.working(openingText(path));
  auto bytes = readLimited(path, kTextFileLimit);
  if (!bytes.ok()) return bytes.error;
  auto text = decodeText(std::move(bytes.value));
  if (!text.ok()) return text.error;

  // The first pass never marks EME, so the question is asked about unverified counts. The decoded
  // text is reused for the second pass, so the file is read only once. The re-parse happens only
  // when the first pass succeeded, the log is Cabrillo, it has new contacts, and the operator
  // answers yes.
  auto preview = readAndPreview(text.value, cabrillo, false, station, app.current);
  if (preview.ok() && cabrillo && !preview.value.contacts.empty() &&
      app.ask("Cabrillo does not identify propagation. Are ALL contacts in this file confirmed EME?\n\n"
              "Yes: mark EME. No: retain unverified.")) {
    preview = readAndPreview(text.value, cabrillo, true, station, app.current);
  }
  return preview;
}

tableData issueTable(const importPreview& preview) {
  tableData t;
  t.Headers = {"Issue"};
  // An empty issue list still gives a table, holding only the "Issue" header.
  for (const std::string& issue : preview.issues) t.add(-1, issue);
  return t;
}

// An allocation failure before the commit leaves the workspace as it was; the commit itself either
// adds every record or none.
void importFile(App& app, bool cabrillo) {
  guarded(app, [&] {
    // The station is read once: the dialogs that follow do not re-read it.
    std::string station = app.owner();
    // This is checked before any dialog, so a missing callsign never opens the file picker.
    if (!validCall(station)) return app.fail("Enter transmitting station callsign first");

    std::string path = app.chooseFile(PickMode::open, cabrillo ? "log" : "adi");
    if (path.empty()) return;

    auto preview = previewLog(app, path, cabrillo, station);
    if (!preview.ok()) return app.fail(preview.error);

    const importPreview& p = preview.value;
    std::string question = previewLines(path, station, p) +
                           "\n\nAuthorize import into this in-memory workspace? Original files remain unchanged.";
    // Only the first issue is quoted here; the whole list reaches the operator through issueTable
    // after the commit.
    if (!p.issues.empty()) question += "\n\nFirst issue: " + p.issues.front();
    if (!app.ask(question)) return;
    if (Error e = commit(app.current, p.contacts)) return app.fail(e);
    // A confirmed import of only duplicates or rejects adds nothing, so it does not mark the
    // workspace unsaved.
    if (!p.contacts.empty()) app.unsaved = true;
    // The table is stored before the view changes, so the last-import view shows this import's
    // issues.
    app.lastImport = issueTable(p);
    app.changeView(view::lastImport);
    app.setSummary(importSummary(p));
  });
}

}  // namespace sky
