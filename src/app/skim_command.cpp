#include "app/skim_command.h"

#include <algorithm>
#include <utility>

#include "analysis/skim.h"
#include "app/view_names.h"
#include "base/decode_text.h"
#include "platform/read_limited.h"
#include "workspace/fields.h"

namespace sky {

namespace {

// The band selector lists "All bands" first, then the bands in their order.
void selectBand(App& app, const std::string& band) {
  auto it = std::find(bands.begin(), bands.end(), band);
  if (it != bands.end()) app.port.select(Control::band, static_cast<int>(it - bands.begin()) + 1);
}

}  // namespace

// Running out of memory stops the comparison with the one sentence; the workspace is never changed
// by it, and the scope in force changes only together with the comparison shown.
void doSkim(App& app) {
  guarded(app, [&] {
    // The choice is held aside: the scope in force changes only when the comparison is confirmed.
    auto choice = app.selectScope(true);
    if (!choice) return;

    std::string path = app.chooseFile(PickMode::open, "txt");
    if (path.empty()) return;
    app.working(openingText(path));
    auto bytes = readLimited(path, kTextFileLimit);
    if (!bytes.ok()) return app.fail(bytes.error);
    auto text = decodeText(std::move(bytes.value));
    if (!text.ok()) return app.fail(text.error);

    // The counts alone: the table is built by the refresh once the comparison is confirmed.
    Result<skimResult> run = skimCounts(app.current, text.value, choice->skimBand, choice->scope);
    if (run.error) return app.fail(run.error);
    if (!app.ask(skimQuestion(choice->skimBand, description(choice->scope), path, run.value))) return;

    // The comparison and its scope are made whole first and then take their places together.
    skimChoice kept{std::move(text.value), choice->skimBand, choice->skimNeededOnly};
    comparisonScope scope = choice->scope;
    app.currentScope = std::move(scope);
    app.lastSkim = std::move(kept);
    app.updateScopeLabel();
    selectBand(app, choice->skimBand);
    app.port.set(Control::search, "");
    app.changeView(view::skim);
    app.notice(skimDoneMessage(run.value, description(app.currentScope)));
  });
}

}  // namespace sky
