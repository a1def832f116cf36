#pragma once
// Changes to records already in the workspace: setting one QSO's propagation, and removing records
// stored twice with the same content. Both rewrite the stored arrays and the decoded lists together,
// so that fields the record types lack survive; a failure leaves the workspace as it was.
#include <string>
#include <string_view>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// "Review <Call> on <Band> MHz." with the meaning of the three answers.
std::string reviewQuestion(const contact& c);

// Sets the Prop of QSOs[index] to "EME" or to the empty text, in the list and in its stored record:
// its "Prop" member and every other member that reads as Prop ("prop", "PROP"). The stored record is
// rewritten with its keys in byte order; every other stored record is kept.
// QSOs[index] becomes the rewritten record as read, so that the two never disagree.
Error changePropagation(workspace& ws, int index, std::string_view propagation);

struct duplicateCounts {
  int evidence = 0;
  int qsos = 0;
};

// Counts records stored more than once with the same members and values (member order and white
// space aside; values compared as stored, so 1 and 1.0 differ). With `apply`, also drops every copy
// after the first from both stored arrays and reloads both lists from them.
Result<duplicateCounts> cleanExact(workspace& ws, bool apply);

inline constexpr std::string_view noDuplicatesNotice = "No exact duplicate records found.";
// The confirmation asked before duplicates are removed.
std::string cleanupQuestion(const duplicateCounts& counts);

}  // namespace sky
