#include "scope/events.h"

#include <algorithm>
#include <unordered_set>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"

namespace sky {
namespace {

constexpr std::string_view eventMode = "Operating event";

// A stored member is matched to a field by its exact name, failing that by its name apart from
// letter case, as stored records are.
enum class field { none, name, input, archived };
field fieldOf(const std::string& key) {
  if (key == "Name") return field::name;
  if (key == "Input") return field::input;
  if (key == "Archived") return field::archived;
  std::string upper = upperCase(key);
  if (upper == "NAME") return field::name;
  if (upper == "INPUT") return field::input;
  if (upper == "ARCHIVED") return field::archived;
  return field::none;
}

std::string found(std::string_view value) {
  Result<json::Kind> k = json::kind(value);
  return k.ok() ? json::describe(k.value) : k.error.text();
}

// One stored value into a text field; null leaves the field as it is.
Error readText(const char* name, std::string_view value, std::string& out) {
  if (value == "null") return {};
  if (value.front() != '"') return Error::of(std::string(name) + ": expected a string, found " + found(value));
  Result<std::string> s = json::unquote(value);
  if (!s.ok()) return s.error;
  out = std::move(s.value);
  return {};
}

Error readFlag(std::string_view value, bool& out) {
  if (value == "null") return {};
  if (value != "true" && value != "false")
    return Error::of("Archived: expected true or false, found " + found(value));
  out = value == "true";
  return {};
}

// One stored element; null is an event with every member missing.
Error readEvent(std::string_view element, savedEvent& e) {
  if (element == "null") return {};
  json::ObjectReader reader(element);
  std::string key;
  std::string_view value;
  while (reader.next(key, value)) {
    Error err;
    switch (fieldOf(key)) {
      case field::name: err = readText("Name", value, e.Name); break;
      case field::input: err = readText("Input", value, e.Input); break;
      case field::archived: err = readFlag(value, e.Archived); break;
      case field::none: break;
    }
    if (err) return err;
  }
  return reader.error();
}

// The stored value, known to be an array, as events.
Result<std::vector<savedEvent>> decode(std::string_view stored) {
  Result<std::vector<savedEvent>> out;
  json::ArrayReader reader(stored);
  std::string_view element;
  while (reader.next(element)) {
    savedEvent e;
    if (Error err = readEvent(element, e)) {
      return Error::of("event " + std::to_string(out.value.size() + 1) + ": " + err.text());
    }
    out.value.push_back(std::move(e));
  }
  out.error = reader.error();
  return out;
}

// A name as case folding sees it. Upper-casing already equates most letters; folding also equates the
// Kelvin, Angstrom and Ohm signs, capital sharp s and the capital theta symbol with the letters they
// stand for, whose upper cases differ.
std::string foldedUpper(std::string_view name) {
  std::string upper = fullUpperCase(name);
  std::string out;
  out.reserve(upper.size());
  for (size_t i = 0, len = 0; i < upper.size(); i += len) {
    char32_t c = decodeUtf8(upper, i, len);
    switch (c) {
      case 0x212A: out += 'K'; break;
      case 0x212B: appendUtf8(out, 0xC5); break;
      case 0x2126: appendUtf8(out, 0x3A9); break;
      case 0x1E9E: out += "SS"; break;  // as the full upper case of the small sharp s
      case 0x3F4: appendUtf8(out, 0x398); break;
      default: out.append(upper, i, len);
    }
  }
  return out;
}

std::string encode(const std::vector<savedEvent>& list) {
  std::string out = "[";
  for (const savedEvent& e : list) {
    if (out.size() > 1) out.push_back(',');
    out.append("{\"Name\":");
    json::appendQuoted(out, e.Name);
    out.append(",\"Input\":");
    json::appendQuoted(out, e.Input);
    out.append(e.Archived ? ",\"Archived\":true}" : ",\"Archived\":false}");
  }
  out.push_back(']');
  return out;
}

}  // namespace

Result<std::vector<savedEvent>> events(const workspace& ws) {
  auto it = ws.raw.find(std::string(eventsKey));
  if (it == ws.raw.end()) return {};
  std::string_view stored = it->second;
  if (stored.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  Result<json::Kind> k = json::kind(stored);
  if (k.ok() && k.value == json::Kind::Null) return {};
  Result<std::vector<savedEvent>> list;
  if (!k.ok())
    list.error = k.error;
  else if (k.value != json::Kind::Array)
    list.error = Error::of(std::string("expected an array, found ") + json::describe(k.value));
  else
    list = decode(stored);
  if (!list.ok()) return Error::of("Invalid saved event data: " + list.error.text());
  if (list.value.size() > maxEvents) return Error::of("Too many saved events");
  std::unordered_set<std::string> names;
  for (const savedEvent& e : list.value) {
    Result<comparisonScope> parsed = parseScope(eventMode, e.Name, e.Input);
    if (!parsed.ok()) return parsed.error;
    if (!names.insert(fullUpperCase(e.Name)).second) return Error::of("Duplicate saved event name");
  }
  return list;
}

Error saveEvent(workspace& ws, const comparisonScope& scope, bool archived) {
  Result<comparisonScope> parsed = parseScope(eventMode, scope.Name, scope.Input);
  if (!parsed.ok()) return parsed.error;
  Result<std::vector<savedEvent>> list = events(ws);
  if (!list.ok()) return list.error;

  savedEvent event{parsed.value.Name, parsed.value.Input, archived};
  // A name equal in upper case is the event to replace, and is looked for first: the stored list is
  // checked in upper case, so a save must never leave two such names (a dotless i upper-cases to I
  // without folding to i). Failing that, a name equal under case folding is the same event.
  std::string upper = fullUpperCase(event.Name);
  auto same = std::find_if(list.value.begin(), list.value.end(),
                           [&](const savedEvent& e) { return fullUpperCase(e.Name) == upper; });
  if (same == list.value.end()) {
    std::string folded = foldedUpper(event.Name);
    same = std::find_if(list.value.begin(), list.value.end(),
                        [&](const savedEvent& e) { return foldedUpper(e.Name) == folded; });
  }
  if (same != list.value.end()) {
    *same = std::move(event);
  } else if (list.value.size() >= maxEvents) {
    return Error::of("Maximum 200 saved events");
  } else {
    list.value.push_back(std::move(event));
  }
  std::stable_sort(list.value.begin(), list.value.end(), [](const savedEvent& a, const savedEvent& b) {
    return upperCase(a.Name) < upperCase(b.Name);
  });
  ws.raw[std::string(eventsKey)] = encode(list.value);
  return {};
}

}  // namespace sky
