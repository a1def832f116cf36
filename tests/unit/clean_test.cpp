/*
 * Checks cleanContact, which takes a raw contact and the owner's callsign and returns a result
 * holding the cleaned record plus an error whose text names the first rule that failed. Most tests
 * start from one good record, replace fields through member pointers, and compare the error text
 * and the stored fields. The cleaned record comes back even when the error is set. A second form
 * cleans a contactText into a caller's contact. Its fields must match normalized, or trimSpace for
 * the date, whether that contact is new or already held longer values.
 */
#include "workspace/clean.h"

#include <gtest/gtest.h>

#include "base/text.h"

#include <vector>
#include <string>

namespace sky {
namespace {

constexpr const char* kOwner = "Q9XYZ";

// Already in cleaned form, with a leap-day date and the owner as station, so cleaning must return
// it unchanged.
contact goodRecord() { return contact{"Q1ABC", "144", "20240229", "123456", "JT65B", "EME", "FN42AB", kOwner}; }

TEST(Clean, GoodRecordPassesUnchanged) {
  auto r = cleanContact(goodRecord(), kOwner);
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value, goodRecord());
}

TEST(Clean, NormalisesEveryField) {
  // Every field has spaces or a tab around it and is in lower case. "2m" comes out as band "144"
  // and "1234" is completed to "123400", so cleaning maps band aliases and pads a four-character
  // time with seconds.
  contact in{" q1abc/p ", " 2m ", " 20240101\t", " 1234 ", " jt65b ", " eme ", " fn42ab ", " q9xyz "};
  auto r = cleanContact(in, kOwner);
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value, (contact{"Q1ABC/P", "144", "20240101", "123400", "JT65B", "EME", "FN42AB", kOwner}));
}

TEST(Clean, EmptyStationBecomesTheOwnerAndEmptyGridAndPropPass) {
  contact in = goodRecord();
  // A station of spaces counts as empty once trimmed and is replaced by the owner, while an empty
  // grid and an empty prop are accepted as they are.
  in.Station = "  ";
  in.Grid = "";
  in.Prop = "";
  auto r = cleanContact(in, kOwner);
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value.Station, kOwner);
  EXPECT_EQ(r.value.Grid, "");
  EXPECT_EQ(r.value.Prop, "");
}

// Fields of a good record replaced by other values.
struct Change {
  std::string contact::*field;
  std::string value;
};
struct Case {
  const char* name;
  std::vector<Change> changes;
  const char* reason;  // empty: accepted
};

TEST(Clean, Rules) {
  // The first case spoils every field yet expects only the ownership error, so the station check
  // comes before all the others. The last five cases each spoil two fields and fix the order:
  // callsign or band, date, time, grid, mode, prop. Dates follow Gregorian leap years: 20000229 is
  // accepted, while 19000229 and 20230229 are rejected.
  const Case cases[] = {
      {"other station, everything else bad",
       {{&contact::Station, "Q8OTHER"}, {&contact::Call, ""}, {&contact::Band, ""}, {&contact::Day, ""},
        {&contact::UTC, ""}, {&contact::Mode, ""}, {&contact::Prop, "x y"}, {&contact::Grid, "x"}},
       "station ownership mismatch"},
      {"station in lower case is the owner", {{&contact::Station, "q9xyz"}}, ""},
      {"QSO with oneself", {{&contact::Call, "q9xyz"}}, "invalid callsign or band"},
      {"not a callsign", {{&contact::Call, "11ABC"}}, "invalid callsign or band"},
      {"locator as callsign", {{&contact::Call, "FN42AB"}}, "invalid callsign or band"},
      {"empty call", {{&contact::Call, ""}}, "invalid callsign or band"},
      {"unknown band", {{&contact::Band, "10M"}}, "invalid callsign or band"},
      {"empty band", {{&contact::Band, ""}}, "invalid callsign or band"},
      {"band alias", {{&contact::Band, "23cm"}}, ""},
      {"29 February, leap year", {{&contact::Day, "20000229"}}, ""},
      {"29 February, common year", {{&contact::Day, "20230229"}}, "invalid QSO date"},
      {"29 February, century", {{&contact::Day, "19000229"}}, "invalid QSO date"},
      {"date with dashes", {{&contact::Day, "2024-01-01"}}, "invalid QSO date"},
      {"month 13", {{&contact::Day, "20241301"}}, "invalid QSO date"},
      {"month 00", {{&contact::Day, "20240001"}}, "invalid QSO date"},
      {"day 00", {{&contact::Day, "20240100"}}, "invalid QSO date"},
      {"31 April", {{&contact::Day, "20240431"}}, "invalid QSO date"},
      {"31 December", {{&contact::Day, "20241231"}}, ""},
      {"sign in date", {{&contact::Day, "+2024011"}}, "invalid QSO date"},
      {"empty date", {{&contact::Day, ""}}, "invalid QSO date"},
      {"three-digit time", {{&contact::UTC, "123"}}, "invalid QSO UTC"},
      {"five-digit time", {{&contact::UTC, "12345"}}, "invalid QSO UTC"},
      {"hour 24", {{&contact::UTC, "240000"}}, "invalid QSO UTC"},
      {"minute 60", {{&contact::UTC, "2360"}}, "invalid QSO UTC"},
      {"second 60", {{&contact::UTC, "235960"}}, "invalid QSO UTC"},
      {"last second", {{&contact::UTC, "235959"}}, ""},
      {"time with colons", {{&contact::UTC, "12:34"}}, "invalid QSO UTC"},
      {"short grid", {{&contact::Grid, "FN4"}}, "invalid grid"},
      {"grid past R", {{&contact::Grid, "SN42"}}, "invalid grid"},
      {"eight-character grid", {{&contact::Grid, "fn42ab12"}}, ""},
      {"empty mode", {{&contact::Mode, " "}}, "invalid mode"},
      {"mode with symbols", {{&contact::Mode, "JT65+/-"}}, ""},
      {"mode with underscore", {{&contact::Mode, "JT_65"}}, "invalid mode"},
      {"mode of 24", {{&contact::Mode, std::string(24, 'M')}}, ""},
      {"mode of 25", {{&contact::Mode, std::string(25, 'M')}}, "invalid mode"},
      {"prop with space", {{&contact::Prop, "EME SAT"}}, "invalid propagation"},
      {"prop with underscore and dash", {{&contact::Prop, "aur_e-s"}}, ""},
      {"prop with plus", {{&contact::Prop, "EME+"}}, "invalid propagation"},
      {"prop of 25", {{&contact::Prop, std::string(25, 'P')}}, "invalid propagation"},
      // The first failing rule gives the reason.
      {"bad band before bad date", {{&contact::Band, "x"}, {&contact::Day, "x"}}, "invalid callsign or band"},
      {"bad date before bad time", {{&contact::Day, "x"}, {&contact::UTC, "x"}}, "invalid QSO date"},
      {"bad time before bad grid", {{&contact::UTC, "x"}, {&contact::Grid, "x"}}, "invalid QSO UTC"},
      {"bad grid before bad mode", {{&contact::Grid, "x"}, {&contact::Mode, ""}}, "invalid grid"},
      {"bad mode before bad prop", {{&contact::Mode, ""}, {&contact::Prop, "x y"}}, "invalid mode"},
  };
  for (const Case& tc : cases) {
    contact in = goodRecord();
    // Each case starts from a fresh copy of the good record, so it differs from that record only
    // in the listed fields.
    for (const Change& c : tc.changes) in.*c.field = c.value;
    auto r = cleanContact(in, kOwner);
    EXPECT_EQ(r.error.text(), tc.reason) << tc.name;
    // An empty reason means no error at all. This check catches an error that is set but has empty
    // text, which the text comparison alone would let through.
    EXPECT_EQ(bool(r.error), *tc.reason != '\0') << tc.name;
  }
}

TEST(Clean, CleanedRecordIsReturnedWithTheError) {
  contact in = goodRecord();
  // The UTC passes its rule, which comes before the grid's, and the grid fails. Both still come
  // back cleaned: " fn4 " as "FN4" and "0102" as "010200".
  in.Grid = " fn4 ";
  in.UTC = "0102";
  auto r = cleanContact(in, kOwner);
  EXPECT_EQ(r.error.text(), "invalid grid");
  EXPECT_EQ(r.value.Grid, "FN4");
  EXPECT_EQ(r.value.UTC, "010200");
}

TEST(Clean, OnlyAUtcOfFourCharactersIsCompleted) {
  // Characters, not bytes: "é" is one character of two bytes.
  struct Case {
    const char* in;
    const char* stored;
  } cases[] = {
      {" 0102 ", "010200"}, {"12é3", "12é300"}, {"1é2", "1é2"}, {"12345", "12345"}, {"", ""},
  };
  // Every other field is empty, so each call fails an earlier rule, yet the UTC is still stored in
  // cleaned form. "12é3" is four characters in five bytes and gains "00". "1é2" has three
  // characters and "12345" has five, so both are kept as they are.
  for (const Case& c : cases) EXPECT_EQ(cleanContact(contact{.UTC = c.in}, kOwner).value.UTC, c.stored) << c.in;
}

// Every text field comes out as its plain form (normalized, or trimSpace for the date) has it, cleaned
// into a new contact and into one that held longer values before: plain ASCII takes a quicker way
// that must agree with the general one.
TEST(Clean, FieldsComeOutAsTheirPlainForms) {
  // Leading and trailing no-break spaces, bytes outside ASCII, control bytes, a lone 0xFF byte,
  // and the punctuation just outside A-Z and a-z in ASCII (@ [ ` { | }) send texts down both the
  // ASCII way and the general one. They also hit the edges of the case mapping's ranges.
  const std::string texts[] = {"",           " ",          "q1abc",        "Q1ABC",       " q1abc",
                               "q1abc\t",    "\xC2\xA0q1abc", "q1abc\xC2\xA0", "stra\xC3\x9F" "e", "\xC3\xA9t\xC3\xA9",
                               "a\x01z",     "\x01",       "\xFF",         "{|}`@[az]",   "Zz~",
                               "abcdefghijklmnopqrstuvwxyz0123456789"};
  const std::string longer(40, 'x');
  for (const std::string& text : texts) {
    contactText read;
    read.Call = read.Day = read.Mode = read.Prop = read.Grid = read.Station = text;
    // The reused contact starts with 40 bytes in all eight fields, so the checks also show that
    // each field is overwritten rather than appended to or left longer.
    contact fresh, reused{longer, longer, longer, longer, longer, longer, longer, longer};
    for (contact* out : {&fresh, &reused}) {
      (void)cleanContact(read, kOwner, *out);
      for (std::string contact::*field : {&contact::Call, &contact::Mode, &contact::Prop, &contact::Grid})
        EXPECT_EQ(out->*field, normalized(text)) << text;
      // Only the station falls back to the owner, and only when its normalized form is empty, as
      // for "" and " ".
      EXPECT_EQ(out->Station, normalized(text).empty() ? kOwner : normalized(text)) << text;
      // The date is only trimmed and never case-mapped, so "q1abc" stays in lower case here.
      EXPECT_EQ(out->Day, trimSpace(text)) << text;
    }
  }
}

}  // namespace
}  // namespace sky
