/*
 * Tests the saved operating events kept as a JSON array under eventsKey in a workspace's raw map.
 * events reads and validates that array: an absent, blank, null or empty value means no events,
 * and damage, too many entries or two names equal after upper-casing fail with a reason. saveEvent
 * validates the given scope and the stored list, then replaces the entry whose upper-cased name
 * matches or inserts a new one. It keeps the array sorted by upper-cased name and stores only
 * Name, Input and Archived. Every failure is checked to leave raw unchanged.
 */
#include "scope/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace sky {
namespace {

// The other raw entries let tests show that saving touches only the events key; a null stored
// leaves that key absent.
workspace withEvents(const char* stored) {
  workspace ws;
  ws.raw = {{"QSOs", "[{\"Call\":\"Q1AW\"}]"}, {"Evidence", "[]"}};
  if (stored) ws.raw[std::string(eventsKey)] = stored;
  return ws;
}

// An operating-event scope with the given name and date input and its last member left empty.
comparisonScope event(std::string name, std::string input) {
  return {"Operating event", std::move(name), std::move(input), {}};
}

// Names in stored order as events reads them; a read error fails the test.
std::vector<std::string> namesOf(const workspace& ws) {
  auto list = events(ws);
  EXPECT_FALSE(list.error) << list.error.text();
  std::vector<std::string> names;
  for (const auto& e : list.value) names.push_back(e.Name);
  return names;
}

// A stored list of n distinct valid events, names E000, E001, ...
std::string manyEvents(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    // 1000 + i with its first digit replaced, so i = 150 gives 1150 and then E150; names stay
    // distinct up to 1000 events.
    std::string name = std::to_string(1000 + i).replace(0, 1, "E");
    if (i) out += ",";
    out += "{\"Name\":\"" + name + "\",\"Input\":\"2024-01-01\",\"Archived\":false}";
  }
  return out + "]";
}

TEST(Events, NoStoredValueMeansNoEvents) {
  // Each of these means no list: an absent key, empty or blank text, null with or without spaces,
  // and an empty array.
  for (const char* stored : {static_cast<const char*>(nullptr), "", "  \n", "null", " null ", "[]"}) {
    SCOPED_TRACE(stored ? stored : "(absent)");
    auto list = events(withEvents(stored));
    ASSERT_FALSE(list.error) << list.error.text();
    EXPECT_TRUE(list.value.empty());
  }
}

TEST(Events, ReadsStoredEventsInStoredOrder) {
  // Stored order is kept (b before A), member names match in any letter case, unknown members are
  // ignored, a repeated Name takes its last value, and a missing or null Archived reads as false;
  // the input keeps its CRLF.
  auto list = events(withEvents(
      R"([{"Name":"b","Input":"2024-04-13 / 2024-04-14\r\n2024-05-11","Archived":true},)"
      R"({"name":"A","INPUT":"2024-01-01","Extra":[1,2]},)"
      R"({"Name":"x","Name":"c","Input":"2024-02-01","Archived":null}])"));
  ASSERT_FALSE(list.error) << list.error.text();
  std::vector<savedEvent> expected = {{"b", "2024-04-13 / 2024-04-14\r\n2024-05-11", true},
                                      {"A", "2024-01-01", false},
                                      {"c", "2024-02-01", false}};
  EXPECT_EQ(list.value, expected);
}

TEST(Events, DamagedStoredListsFailWithTheirReason) {
  // Type errors name the 1-based event and the member, and JSON syntax errors give a byte offset;
  // a null entry or one without a Name fails name validation instead.
  struct {
    const char* stored;
    const char* error;
  } cases[] = {
      {"{}", "Invalid saved event data: expected an array, found an object"},
      {"\"Spring\"", "Invalid saved event data: expected an array, found a string"},
      {"true", "Invalid saved event data: expected an array, found a boolean"},
      {"[{\"Name\":5,\"Input\":\"2024-01-01\"}]",
       "Invalid saved event data: event 1: Name: expected a string, found a number"},
      {"[{\"Name\":\"A\",\"Input\":\"2024-01-01\"},{\"Name\":\"B\",\"Input\":[]}]",
       "Invalid saved event data: event 2: Input: expected a string, found an array"},
      {"[{\"Name\":\"A\",\"Input\":\"2024-01-01\",\"Archived\":\"yes\"}]",
       "Invalid saved event data: event 1: Archived: expected true or false, found a string"},
      {"[{\"Name\":\"A\",\"Input\":\"2024-01-01\",\"Archived\":1}]",
       "Invalid saved event data: event 1: Archived: expected true or false, found a number"},
      {"[{\"Name\":\"A\"", "Invalid saved event data: unexpected end of JSON input at offset 12"},
      {"[1,]", "Invalid saved event data: invalid character ']' looking for beginning of value at offset 3"},
      {"[5]", "Invalid saved event data: event 1: expected an object, found a number at offset 0"},
      {"[null]", "Enter an event name"},
      {"[{\"Input\":\"2024-01-01\"}]", "Enter an event name"},
      {"[{\"Name\":\"A\"}]", "Enter UTC dates or ranges; remove blank lines"},
      {"[{\"Name\":\"A\",\"Input\":\"2024-03-01T10:00:00Z\"}]", "An event line must be a date or start / end"},
      {"[{\"Name\":\"Test\",\"Input\":\"2024-01-01\"},{\"Name\":\"TEST\",\"Input\":\"2024-01-02\"}]",
       "Duplicate saved event name"},
      // Upper-casing turns the dotless i into I, so these two names are the same name.
      {"[{\"Name\":\"K\xC4\xB1\xC5\x9F\",\"Input\":\"2024-01-01\"},{\"Name\":\"KI\xC5\x9E\",\"Input\":\"2024-01-02\"}]",
       "Duplicate saved event name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto list = events(withEvents(c.stored));
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error.text(), c.error);
  }
}

TEST(Events, CountLimits) {
  // 200 events is the most a stored list may hold.
  EXPECT_EQ(events(withEvents(manyEvents(200).c_str())).value.size(), 200u);

  workspace over = withEvents(manyEvents(201).c_str());
  const auto before = over.raw;
  auto list = events(over);
  ASSERT_TRUE(list.error);
  EXPECT_EQ(list.error.text(), "Too many saved events");
  // A damaged list blocks every save, and nothing else is touched.
  Error e = saveEvent(over, event("E000", "2024-02-02"), false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e.text(), "Too many saved events");
  EXPECT_EQ(over.raw, before);

  workspace full = withEvents(manyEvents(200).c_str());
  const std::string stored = full.raw[std::string(eventsKey)];
  // A full list refuses a new name with a message of its own, different from the one for a damaged
  // list.
  e = saveEvent(full, event("New", "2024-02-02"), false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e.text(), "Maximum 200 saved events");
  EXPECT_EQ(full.raw[std::string(eventsKey)], stored);

  // e150 equals the stored E150 once upper-cased, so it replaces that entry in place: the count
  // stays 200, and index 150 now holds the new spelling, archived.
  ASSERT_FALSE(saveEvent(full, event("e150", "2024-02-02"), true));
  auto after = events(full);
  ASSERT_FALSE(after.error);
  ASSERT_EQ(after.value.size(), 200u);
  EXPECT_EQ(after.value[150], (savedEvent{"e150", "2024-02-02", true}));
}

TEST(SaveEvent, KeepsTheListSortedByUpperCasedName) {
  workspace ws = withEvents(nullptr);
  // Saved in the order b, A, c but stored as A, b, c, because names compare upper-cased.
  for (const char* name : {"b", "A", "c"}) ASSERT_FALSE(saveEvent(ws, event(name, "2024-04-13"), false));
  EXPECT_EQ(ws.raw[std::string(eventsKey)],
            R"([{"Name":"A","Input":"2024-04-13","Archived":false},)"
            R"({"Name":"b","Input":"2024-04-13","Archived":false},)"
            R"({"Name":"c","Input":"2024-04-13","Archived":false}])");
  // Entries under other keys are left as they were.
  EXPECT_EQ(ws.raw["QSOs"], "[{\"Call\":\"Q1AW\"}]");
}

TEST(SaveEvent, ReplacesTheEventOfTheSameNameInAnyLetterCase) {
  workspace ws = withEvents(R"([{"Name":"Spring EME","Input":"2024-04-13","Archived":true}])");
  // Name and input are trimmed at both ends, and the stored name takes the spelling saved;
  // Archived follows the argument, so false clears the stored true.
  ASSERT_FALSE(saveEvent(ws, event("  spring eme ", " 2024-04-13 / 2024-04-14\n2024-05-11 "), false));
  auto list = events(ws);
  ASSERT_FALSE(list.error);
  std::vector<savedEvent> expected = {{"spring eme", "2024-04-13 / 2024-04-14\n2024-05-11", false}};
  EXPECT_EQ(list.value, expected);

  // Archive, then save again from the dialog: no longer archived.
  ASSERT_FALSE(saveEvent(ws, event("spring eme", list.value[0].Input), true));
  EXPECT_TRUE(events(ws).value[0].Archived);
  ASSERT_FALSE(saveEvent(ws, event("Spring EME", "2024-04-13"), false));
  EXPECT_EQ(events(ws).value, (std::vector<savedEvent>{{"Spring EME", "2024-04-13", false}}));
}

TEST(SaveEvent, NamesEqualInUpperCaseAreOneEvent) {
  // "kış" and "KIŞ" upper-case alike; saving the second must not leave a list that reads as damaged.
  workspace ws = withEvents(nullptr);
  ASSERT_FALSE(saveEvent(ws, event("k\xC4\xB1\xC5\x9F", "2024-01-01"), false));
  ASSERT_FALSE(saveEvent(ws, event("KI\xC5\x9E", "2024-01-02"), false));
  // Only one entry remains, spelled as the second save gave it.
  EXPECT_EQ(namesOf(ws), (std::vector<std::string>{"KI\xC5\x9E"}));
}

TEST(SaveEvent, NamesEqualIgnoringLetterCaseAreOneEvent) {
  struct {
    const char* what;
    std::vector<std::string> stored;
    std::string saved;
    std::vector<std::string> after;
  } cases[] = {
      {"capital sharp s", {"Stra\xC3\x9F" "e"}, "STRA\xE1\xBA\x9E" "E", {"STRA\xE1\xBA\x9E" "E"}},
      {"Kelvin sign", {"k2"}, "\xE2\x84\xAA" "2", {"\xE2\x84\xAA" "2"}},
      {"Angstrom sign", {"\xC3\xA5s"}, "\xE2\x84\xAB" "S", {"\xE2\x84\xAB" "S"}},
      {"Ohm sign", {"\xCF\x89"}, "\xE2\x84\xA6", {"\xE2\x84\xA6"}},
      {"capital theta symbol", {"\xCE\xB8"}, "\xCF\xB4", {"\xCF\xB4"}},
      // Both spellings stored apart, as an older save may have left them (their upper cases differ): the
      // one equal in upper case is replaced, so the list never holds two names equal in upper case.
      {"sharp s stored both ways", {"\xC3\x9F", "\xE1\xBA\x9E"}, "\xE1\xBA\x9E", {"\xC3\x9F", "\xE1\xBA\x9E"}},
      {"theta stored both ways", {"\xCE\xB8", "\xCF\xB4"}, "\xCF\x91", {"\xCF\x91", "\xCF\xB4"}},
      {"equal under full upper-casing", {"SS"}, "\xC3\x9F", {"\xC3\x9F"}},
      {"different names stay apart", {"SS"}, "S", {"S", "SS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string stored = "[";
    for (const std::string& name : c.stored)
      stored += (stored.size() > 1 ? ",{\"Name\":\"" : "{\"Name\":\"") + name + "\",\"Input\":\"2024-01-01\"}";
    workspace ws = withEvents((stored + "]").c_str());
    // Reading the list back first shows that the starting list is valid as stored.
    ASSERT_EQ(namesOf(ws), c.stored);
    // Only the stored name equal to the saved one in upper case is replaced; in the last case S
    // and SS differ, so S is added and sorts before SS.
    ASSERT_FALSE(saveEvent(ws, event(c.saved, "2024-01-02"), true));
    EXPECT_EQ(namesOf(ws), c.after);
  }
}

TEST(SaveEvent, FailuresChangeNothing) {
  struct {
    const char* stored;
    comparisonScope scope;
    const char* error;
  } cases[] = {
      {nullptr, event("", "2024-01-01"), "Enter an event name"},
      {nullptr, event("A\tB", "2024-01-01"), "Event name or date input too long or invalid"},
      {nullptr, event("A", "2024-01-01\n\n2024-01-02"), "Enter UTC dates or ranges; remove blank lines"},
      {"{}", event("A", "2024-01-01"), "Invalid saved event data: expected an array, found an object"},
      {"[{\"Name\":\"T\",\"Input\":\"2024-01-01\"},{\"Name\":\"t\",\"Input\":\"2024-01-01\"}]",
       event("Other", "2024-01-01"), "Duplicate saved event name"},
  };
  // The cases fail on the new name, on the input, or on the stored list, the last even when the
  // saved name differs from every stored one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    workspace ws = withEvents(c.stored);
    const auto before = ws.raw;
    Error e = saveEvent(ws, c.scope, false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e.text(), c.error);
    EXPECT_EQ(ws.raw, before);
  }
}

TEST(SaveEvent, StoresOnlyNameAndInput) {
  workspace ws = withEvents(nullptr);
  comparisonScope s = event("Test series", "2024-03-01 / 2024-03-05");
  s.Mode = "Custom date range";  // the mode and windows of the scope given are not stored
  ASSERT_FALSE(saveEvent(ws, s, false));
  EXPECT_EQ(ws.raw[std::string(eventsKey)],
            R"([{"Name":"Test series","Input":"2024-03-01 / 2024-03-05","Archived":false}])");
}

TEST(SaveEvent, EscapesTextLikeEveryStoredString) {
  workspace ws = withEvents(nullptr);
  ASSERT_FALSE(saveEvent(ws, event("Q1AW <\"DX\"> & co", "2024-04-13\r\n2024-04-14"), false));
  EXPECT_EQ(ws.raw[std::string(eventsKey)],
            R"([{"Name":"Q1AW \u003c\"DX\"\u003e \u0026 co","Input":"2024-04-13\r\n2024-04-14","Archived":false}])");
  EXPECT_EQ(namesOf(ws), (std::vector<std::string>{"Q1AW <\"DX\"> & co"}));
}

TEST(Events, NamesEqualUnderFullUpperCasingAreOneEvent) {
  // A stored list holding both is refused, and a save replaces instead of adding the second.
  workspace both = withEvents(
      "[{\"Name\":\"STRASSE\",\"Input\":\"2024-01-01\",\"Archived\":false},"
      "{\"Name\":\"stra\u00dfe\",\"Input\":\"2024-01-02\",\"Archived\":false}]");
  // A stored list holding both spellings fails as a whole.
  EXPECT_EQ(events(both).error.text(), "Duplicate saved event name");
  workspace ws = withEvents(nullptr);
  ASSERT_FALSE(saveEvent(ws, event("STRASSE", "2024-01-01"), false));
  ASSERT_FALSE(saveEvent(ws, event("stra\xC3\x9F" "e", "2024-01-02"), false));
  EXPECT_EQ(namesOf(ws), std::vector<std::string>{"stra\xC3\x9F" "e"});
  // fullUpperCase can lengthen text, as the expected STRASSE FF shows, so names of different
  // lengths can still collide.
  EXPECT_EQ(fullUpperCase("stra\xC3\x9F" "e \xEF\xAC\x80"), "STRASSE FF");
}

}  // namespace
}  // namespace sky
