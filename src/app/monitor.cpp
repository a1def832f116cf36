#include "app/monitor.h"

#include "app/refresh.h"
#include "base/decode_text.h"
#include "base/memory.h"
#include "directory/sources.h"
#include "logimport/adif.h"
#include "logimport/preview.h"
#include "platform/file.h"
#include "platform/read_limited.h"
#include "workspace/fields.h"

namespace sky {

void watchStart(App& app) {
  std::string station = app.owner();
  if (!validCall(station)) return app.fail("Enter transmitting callsign");
  std::string path = app.chooseFile(PickMode::open, "adi");
  if (path.empty()) return;
  if (!app.ask("Monitor this local ADIF every five seconds?\n" + path +
               "\nMissing owner fields will be assigned to " + station +
               ". Only completed records; additive imports; original unchanged.")) {
    return;
  }
  app.watchPath = path;
  app.watchOwner = station;
  app.watchTime = 0;
  app.watchSize = -1;
  app.watchOn = true;
  app.setStatusLine("Monitoring: " + std::string(baseName(app.watchPath)));
  watchTick(app);
}

// A pass that runs out of memory is a failure like the others: the commit adds every new record or
// none, the file's time and size stay as they were, so the next tick reads it again.
void watchTick(App& app) {
  Error failure = memoryGuard([&] {
    // Inside a modal dialog's message loop a pass could commit records between an import's preview
    // and its confirmation: the next tick after the dialog closes runs instead.
    if (app.modalDepth > 0 || !app.watchOn) return;
    if (app.owner() != app.watchOwner) {
      app.watchOn = false;
      return app.setStatusLine("Monitor paused: transmitting station changed");
    }
    auto resolved = app.env.resolveLinks(app.watchPath);
    if (!resolved.ok() || !app.env.local(resolved.value)) {
      return app.setStatusLine("Monitor: file unavailable or not local");
    }
    auto info = platform::pathInfo(resolved.value);
    if (!info.ok() || !info.value.regular) return app.setStatusLine("Monitor: file unavailable");
    // An unchanged file costs nothing more; its last counts stay on the status line.
    if (info.value.mtimeNs == app.watchTime && info.value.size == app.watchSize) return;

    auto bytes = readLimited(resolved.value, kTextFileLimit);
    if (!bytes.ok()) return app.setStatusLine("Monitor: " + bytes.error.text());
    auto text = decodeText(bytes.value);
    if (!text.ok()) return app.setStatusLine("Monitor: " + text.error.text());
    // A record still being written has no end marker yet: wait for the next pass.
    auto records = parseADIF(text.value);
    if (!records.ok()) return app.setStatusLine("Monitor: waiting for complete ADIF");
    auto preview = previewContacts(records.value, app.watchOwner, app.current);
    if (!preview.ok()) return app.setStatusLine("Monitor: " + preview.error.text());
    const importPreview& p = preview.value;
    if (!p.contacts.empty()) {
      if (Error e = commit(app.current, p.contacts)) return app.setStatusLine("Monitor: " + e.text());
      app.unsaved = true;
      refreshDataset(app);
    }
    app.watchTime = info.value.mtimeNs;
    app.watchSize = info.value.size;
    app.setStatusLine("Monitor: " + std::to_string(p.contacts.size()) + " added, " +
                      std::to_string(p.duplicates) + " duplicate, " + std::to_string(p.rejected) +
                      " rejected | " + std::string(baseName(app.watchPath)));
  });
  if (failure) app.setStatusLine("Monitor: " + failure.text());
}

void stopMonitor(App& app) {
  app.watchOn = false;
  app.setStatusLine("ADIF monitor stopped");
}

void resumeMonitor(App& app) {
  if (app.watchPath.empty() || app.owner() != app.watchOwner) {
    return app.fail("Select a monitoring file for this station");
  }
  app.watchOn = true;
  watchTick(app);
}

}  // namespace sky
