#include "workspace/records.h"

#include "base/json.h"
#include "base/text.h"

namespace sky {
namespace {

struct ContactField {
  std::string_view name, upper;
  std::string contact::*field;
};
constexpr ContactField kContactFields[] = {
    {"Call", "CALL", &contact::Call}, {"Band", "BAND", &contact::Band},
    {"Day", "DAY", &contact::Day},    {"UTC", "UTC", &contact::UTC},
    {"Mode", "MODE", &contact::Mode}, {"Prop", "PROP", &contact::Prop},
    {"Grid", "GRID", &contact::Grid}, {"Station", "STATION", &contact::Station},
};

// Year is the one field that is not text; it is listed with the rest so that name matching is one rule.
// Source and Kind are shared texts.
struct EvidenceField {
  std::string_view name, upper;
  std::string evidence::*field = nullptr;
  sharedText evidence::*shared = nullptr;
};
constexpr EvidenceField kEvidenceFields[] = {
    {"Call", "CALL", &evidence::Call},
    {"Band", "BAND", &evidence::Band},
    {"Date", "DATE", &evidence::Date},
    {"Grid", "GRID", &evidence::Grid},
    {"Source", "SOURCE", nullptr, &evidence::Source},
    {"Kind", "KIND", nullptr, &evidence::Kind},
    {"Year", "YEAR"},
};

// The field a stored key names: the same name, failing that the name apart from letter case.
template <class Field, size_t N>
const Field* fieldFor(const Field (&fields)[N], std::string_view key) {
  // Most names share their length: the first letter rules most of them out before a comparison.
  for (const Field& f : fields)
    if (f.name.size() == key.size() && !key.empty() && f.name[0] == key[0] && f.name == key) return &f;
  std::string upper = upperCase(key);
  for (const Field& f : fields)
    if (f.upper == upper) return &f;
  return nullptr;
}

// A text field: null leaves it as it is (false), a string sets it (true), anything else fails. An
// ASCII string without escapes (as the flat reader tells) is its own content.
Result<bool> readText(std::string_view name, std::string_view value, std::string& field, bool ascii = false) {
  if (ascii) {
    field.assign(value.data() + 1, value.size() - 2);
    return true;
  }
  if (value[0] == 'n') return false;
  if (value[0] != '"') {
    Result<json::Kind> k = json::kind(value);
    return Error::of(std::string(name) + ": expected a string, found " +
                     (k.ok() ? std::string(json::describe(k.value)) : k.error.text()));
  }
  field.clear();
  json::appendUnquoted(field, value);  // the reader has checked the value
  return true;
}

// The members of a flat record, as json::flatObject found them.
template <class Assign>
Error readMembers(const json::FlatMember* members, int count, Assign assign) {
  for (int i = 0; i < count; ++i)
    if (Error e = assign(members[i].key, members[i].value, members[i].asciiString)) return e;
  return {};
}

template <class Assign>
Error readRecord(std::string_view text, Assign assign) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == 'n') return json::validate(text);  // null: empty record
  // Most stored records are flat: checked and read in one pass, no key copied. The members are the
  // same, in the same order, as the general reader below would hand out.
  json::FlatMember flat[json::kFlatMembers];
  int count = json::flatObject(text, flat);
  if (count >= 0) return readMembers(flat, count, assign);
  json::ObjectReader reader(text);
  std::string key;
  std::string_view value;
  while (reader.next(key, value))
    if (Error e = assign(key, value, false)) return e;
  return reader.error();
}

void appendMember(std::string& out, const char* key, std::string_view value) {
  out.append(key);
  json::appendQuoted(out, value);
}

}  // namespace

void appendContactJson(std::string& out, const contact& c) {
  appendMember(out, "{\"Call\":", c.Call);
  appendMember(out, ",\"Band\":", c.Band);
  appendMember(out, ",\"Day\":", c.Day);
  appendMember(out, ",\"UTC\":", c.UTC);
  appendMember(out, ",\"Mode\":", c.Mode);
  appendMember(out, ",\"Prop\":", c.Prop);
  appendMember(out, ",\"Grid\":", c.Grid);
  appendMember(out, ",\"Station\":", c.Station);
  out.push_back('}');
}

void appendEvidenceJson(std::string& out, const evidence& e) {
  appendMember(out, "{\"Call\":", e.Call);
  appendMember(out, ",\"Band\":", e.Band);
  appendMember(out, ",\"Date\":", e.Date);
  appendMember(out, ",\"Grid\":", e.Grid);
  appendMember(out, ",\"Source\":", e.Source);
  appendMember(out, ",\"Kind\":", e.Kind);
  out.append(",\"Year\":");
  out.append(std::to_string(e.Year));
  out.push_back('}');
}

bool namesContactField(std::string_view key, std::string_view name) {
  const ContactField* f = fieldFor(kContactFields, key);
  return f && f->name == name;
}

namespace {

auto contactAssign(contact& c) {
  return [&c](std::string_view key, std::string_view value, bool ascii) -> Error {
    const ContactField* f = fieldFor(kContactFields, key);
    if (!f) return {};
    if (ascii) {  // the commonest case, taken without a result to make
      (c.*(f->field)).assign(value.data() + 1, value.size() - 2);
      return {};
    }
    return readText(f->name, value, c.*(f->field)).error;
  };
}

}  // namespace

Error readContact(std::string_view text, contact& c) { return readRecord(text, contactAssign(c)); }

Error readFlatContact(const json::FlatMember* members, int count, contact& c) {
  return readMembers(members, count, contactAssign(c));
}

Error evidenceReader::read(std::string_view text, evidence& e) {
  return readRecord(text, [&](std::string_view key, std::string_view value, bool ascii) {
    return assign(e, key, value, ascii);
  });
}

Error evidenceReader::readFlat(const json::FlatMember* members, int count, evidence& e) {
  return readMembers(members, count,
                     [&](std::string_view key, std::string_view value, bool ascii) { return assign(e, key, value, ascii); });
}

Error evidenceReader::assign(evidence& e, std::string_view key, std::string_view value, bool ascii) {
  const EvidenceField* f = fieldFor(kEvidenceFields, key);
  if (!f) return {};
  if (f->field) {
    if (ascii) {
      (e.*(f->field)).assign(value.data() + 1, value.size() - 2);
      return {};
    }
    return readText(f->name, value, e.*(f->field)).error;
  }
  if (f->shared) {
    Result<bool> set = readText(f->name, value, scratch_, ascii);
    if (set.ok() && set.value) {
      sharedText& last = f->shared == &evidence::Source ? lastSource_ : lastKind_;
      last = sharedText::sameAs(scratch_, last);
      e.*(f->shared) = last;
    }
    return set.error;
  }
  if (value[0] == 'n') return {};
  Result<int64_t> year = json::integer(value);
  if (!year.ok()) return Error::of("Year: " + year.error.text());
  e.Year = year.value;
  return {};
}

Error readEvidence(std::string_view text, evidence& e) { return evidenceReader().read(text, e); }

}  // namespace sky
