#pragma once
// The JSON form of the two record kinds. Writing uses the fixed key order of the record form; reading
// matches each stored key to a field by exact name, else by name apart from letter case, ignores keys
// that match no field and leaves a field empty (Year 0) when its key is missing or null.
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "workspace/workspace.h"

namespace sky {

// Compact objects: {"Call":..,"Band":..,"Day":..,"UTC":..,"Mode":..,"Prop":..,"Grid":..,"Station":..}
// and {"Call":..,"Band":..,"Date":..,"Grid":..,"Source":..,"Kind":..,"Year":<integer>}.
void appendContactJson(std::string& out, const contact& c);
void appendEvidenceJson(std::string& out, const evidence& e);

// Whether reading takes a stored key for the contact field `name` ("Prop" and the like): the same
// name, or the name apart from letter case. Code that rewrites a field of a stored record rewrites
// every member this is true of, since the later one of them is what the record reads as.
bool namesContactField(std::string_view key, std::string_view name);

// One stored record (an object, or null for an empty record). A value of the wrong JSON type fails
// with a message that names the field, e.g. "Call: expected a string, found a number".
Error readContact(std::string_view text, contact& c);
Error readEvidence(std::string_view text, evidence& e);
// The same for a record the scanner found flat, from its members (json::ElementSink::flat).
Error readFlatContact(const json::FlatMember* members, int count, contact& c);

// Reads evidence records one after another, as readEvidence does; a record whose Source or Kind is the
// text of the one read before it shares that text (the rows of one import are stored together).
class evidenceReader {
 public:
  Error read(std::string_view text, evidence& e);
  Error readFlat(const json::FlatMember* members, int count, evidence& e);

 private:
  Error assign(evidence& e, std::string_view key, std::string_view value, bool ascii);
  sharedText lastSource_, lastKind_;
  std::string scratch_;  // the text being read, kept for its room
};

}  // namespace sky
