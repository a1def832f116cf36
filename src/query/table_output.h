#pragma once
// Printing the table a command showed, as people read it or as the CSV export writes it.
#include <string>

#include "base/error.h"
#include "query/options.h"
#include "query/query.h"

namespace sky::query {

struct Session;

enum class Format { text, csv };

// --format text|csv (default text); usage error else.
Result<Format> formatOption(const Options& o);

// The shown table: text gives aligned columns, then a blank line and the summary line under the
// results; csv gives exactly what "Export view CSV" writes for it (context columns included), and
// nothing when no table is shown, as the export does.
void printShown(Streams& io, Session& s, Format format);

}  // namespace sky::query
