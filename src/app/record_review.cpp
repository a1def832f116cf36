/*
 * Commands that change QSO and evidence records already in the workspace. reviewIndex turns the
 * selected list row into a QSO index through the shown table's ids and checks that the QSO belongs
 * to the owner; reviewPropagation asks the question and writes the answer. cleanupRecords counts
 * duplicates with a dry run, saves a backup snapshot the operator chooses, then removes them.
 */
#include "app/record_review.h"

#include "analysis/views.h"
#include "app/refresh.h"
#include "base/text.h"
#include "logimport/review.h"

namespace sky {

Result<int> reviewIndex(std::string_view shownView, int row, const tableData& shown, const workspace& ws,
                        std::string_view owner) {
  // The row must lie within the shown table's ids, which follow rows through sorting.
  if (shownView != view::qsoLog || row < 0 || static_cast<size_t>(row) >= shown.IDs.size())
    return Error::of("Select a QSO in Station QSO log");
  int id = shown.IDs[static_cast<size_t>(row)];
  // The id is checked again against the workspace, since the shown table can name a QSO outside it
  // or of another station.
  if (id < 0 || static_cast<size_t>(id) >= ws.QSOs.size() ||
      normalized(ws.QSOs[static_cast<size_t>(id)].Station) != owner)
    return Error::of("Selected QSO does not belong to the selected station");
  return id;
}

void reviewPropagation(App& app) {
  auto index = reviewIndex(app.shown.shownView, app.port.selectedRow(), app.shown.currentTable,
                           app.current, app.owner());
  if (!index.ok()) return app.fail(index.error);

  int answer = app.mb(reviewQuestion(app.current.QSOs[static_cast<size_t>(index.value)]), box::review);
  // Any other answer, such as cancelling the box, leaves the record untouched and the unsaved flag
  // as it was.
  if (answer != box::yes && answer != box::no) return;
  if (Error e = changePropagation(app.current, index.value, answer == box::yes ? "EME" : "")) {
    return app.fail(e);
  }
  // Also when the answer keeps the old value: the stored record was rewritten all the same.
  app.unsaved = true;
  refreshDataset(app);
}

void cleanupRecords(App& app) {
  // The false argument makes a counting pass only; nothing is removed until the second call.
  auto counts = cleanExact(app.current, false);
  if (!counts.ok()) return app.fail(counts.error);
  if (counts.value.evidence == 0 && counts.value.qsos == 0) {
    return app.notice(std::string(noDuplicatesNotice));
  }
  if (!app.ask(cleanupQuestion(counts.value))) return;

  std::string path = app.chooseFile(PickMode::save, "json");
  if (path.empty()) return;
  // The workspace as it is now can always be opened again: nothing is removed without this copy.
  app.working(savingText(path));
  if (Error e = saveCopy(app.current, path, app.owner())) return app.fail(e);

  // The removal pass runs only after the backup copy was written successfully.
  auto removed = cleanExact(app.current, true);
  if (!removed.ok()) return app.fail(removed.error);
  app.unsaved = true;
  refreshDataset(app);
}

}  // namespace sky
