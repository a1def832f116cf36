#pragma once
// The preview of an import: the records a reader produced, cleaned and classified against the
// workspace as new, duplicate or rejected, before anything is committed.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// At most this many issue lines are kept per import; the counts go on.
inline constexpr size_t maxImportIssues = 100;

struct importPreview {
  std::vector<contact> contacts;  // the new contacts, cleaned, in input order
  int rejected = 0;
  int duplicates = 0;     // same contact as one in the workspace or earlier in the batch
  int ownerAssigned = 0;  // new contacts whose Station was empty and became the owner
  int notEME = 0;         // new contacts whose Prop is not "EME"
  std::vector<std::string> issues;
};

// Cleans and classifies `list` for the owner against the workspace's QSOs. Reads the workspace only.
// Fails only when the owner is not a valid callsign.
Result<importPreview> previewContacts(const std::vector<contact>& list, std::string_view owner,
                                      const workspace& ws);

// previewContacts of the records of an ADIF text (parseADIF), each record cleaned and classified as
// soon as it is read, without a list of the records as read. The reader's error comes first.
Result<importPreview> previewADIF(std::string_view text, std::string_view owner, const workspace& ws);

// Counts record number `record` (from 1) as rejected and keeps its issue line while there is room.
void reject(importPreview& preview, int record, const Error& error);

}  // namespace sky
