// `views`: the names of the view selector, in its order.
#include "app/view_names.h"
#include "query/options.h"
#include "query/query.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "Usage: SkyrillQuery views [--edition standard|x1zd]\n"
    "\n"
    "Prints the view names, one per line, in the order of the desktop program's view selector.\n"
    "  --edition x1zd   the view list of the X1ZD edition, which adds \"SKIM results\"\n";

}  // namespace

// Any positional word is a usage error. The edition is checked against both editionId values and
// then mapped back through the literal "x1zd".
int viewsCommand(const std::vector<std::string>& args, Streams& io) {
  auto o = Options::parse(args, {{"edition", true}});
  if (!o.ok()) return usage(io, "views", o.error);
  if (o.value.has("help")) {
    io.out.put(kHelp);
    return kSucceeded;
  }
  if (Error e = o.value.positionalCount({})) return usage(io, "views", e);
  std::string edition = o.value.value("edition").value_or("standard");
  if (edition != editionId(Edition::standard) && edition != editionId(Edition::x1zd))
    return usage(io, "views", Error::of("unknown edition \"" + edition + "\"; the editions are standard, x1zd"));
  // Each name goes through line(), so any control characters in it are escaped.
  for (const std::string& v : viewNames(edition == "x1zd" ? Edition::x1zd : Edition::standard)) io.out.line(v);
  return kSucceeded;
}

}  // namespace sky::query
