/*
 * Unit tests of parseADIF, which reads a whole ADIF text into a list of contacts or a single error
 * message. Each test builds its text with the local field helper, calls parseADIF, and checks
 * either the records returned or the exact error text. Whenever an error is reported, the tests
 * also expect no records at all. The cases cover length forms, header and record structure,
 * duplicate field names found after trimming and upper-casing, the band chosen from BAND and FREQ,
 * SUBMODE taking the place of MODE, and very large or hostile inputs.
 */
#include "logimport/adif.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

// Writes one field whose length is value.size() in bytes, so é counts as two. Unlike the shared
// adifField helper it adds no trailing space, so each test controls every byte that follows a
// value.
std::string field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

// One complete record reused by several tests. Its 2m BAND becomes band 144 and JT65 stays the
// mode, as OneRecord checks.
const std::string kRecord = field("CALL", "Q1ABC") + field("QSO_DATE", "20240101") + field("TIME_ON", "1234") +
                            field("MODE", "JT65") + field("BAND", "2m") + "<EOR>\n";

TEST(Adif, OneRecord) {
  auto r = parseADIF(kRecord);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 1u);
  // Fields follow contact order: call, band in MHz, date, time, mode, propagation, grid, station.
  // Fields the record lacks stay empty.
  EXPECT_EQ(r.value[0], (contact{"Q1ABC", "144", "20240101", "1234", "JT65", "", "", ""}));
}

// Values are not normalised: case, surrounding spaces, dashes in the date and a six-digit time all
// pass through. Only the band is mapped (70CM to 432), and SUBMODE is taken as the mode instead of
// MFSK.
TEST(Adif, AllFieldsTakenAsWritten) {
  std::string text = "free header text <ADIF_VER:5>3.1.4 <programid:3>XYZ\n<EOH>\n" +
                     field("call", " q1abc ") + field("Band", "70CM") + field("QSO_DATE", "2024-01-01") +
                     field("TIME_ON", "123456") + field("MODE", "MFSK") + field("SUBMODE", "q65") +
                     field("PROP_MODE", "eme") + field("GRIDSQUARE", "fn42") + field("STATION_CALLSIGN", "Q9XYZ") +
                     field("NAME", "Bob") + field("COMMENT", "line1\r\nline2") + "<eor>" + field("CALL", "Q2DEF") +
                     field("FREQ", "1296.1") + "<EoR>";
  auto r = parseADIF(text);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(r.value[0], (contact{" q1abc ", "432", "2024-01-01", "123456", "q65", "eme", "fn42", "Q9XYZ"}));
  // A FREQ with no BAND decides the band alone: 1296.1 lies in the 1296 band.
  EXPECT_EQ(r.value[1], (contact{"Q2DEF", "1296", "", "", "", "", "", ""}));
}

TEST(Adif, ValuesAreExactlyTheGivenBytes) {
  // The value holds an EOR tag, colons and angle brackets; the type indicator is not looked at.
  std::string text = "<CALL:9:S><EOR>:<>X<COMMENT:0><MODE:2>é<EOR>";
  auto r = parseADIF(text);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 1u);
  EXPECT_EQ(r.value[0].Call, "<EOR>:<>X");
  EXPECT_EQ(r.value[0].Mode, "é");  // lengths count bytes: é is two
}

// Leading '+', leading zeros, an empty type after a second colon and spaces around the name are
// accepted. A space beside the number, a sign without digits, a negative, hex or exponent form, or
// a number beyond 64-bit range is a length error. Missing or extra tag parts are a field error,
// and EOR or EOH carrying a length is a delimiter error.
TEST(Adif, LengthForms) {
  struct Case {
    std::string tag;
    const char* call;
    const char* error;
  } cases[] = {
      {"<CALL:5>", "Q1ABC", ""},
      {"<CALL:+5>", "Q1ABC", ""},
      {"<CALL:005>", "Q1ABC", ""},
      {"<CALL:5:S>", "Q1ABC", ""},
      {"<CALL:5:>", "Q1ABC", ""},
      {"< call :5>", "Q1ABC", ""},
      {"<CALL:-0>", "", ""},
      {"<CALL:0>", "", ""},
      {"<CALL: 5>", "", "Invalid ADIF field length"},
      {"<CALL:5 >", "", "Invalid ADIF field length"},
      {"<CALL:>", "", "Invalid ADIF field length"},
      {"<CALL:+>", "", "Invalid ADIF field length"},
      {"<CALL:-1>", "", "Invalid ADIF field length"},
      {"<CALL:--5>", "", "Invalid ADIF field length"},
      {"<CALL:0x5>", "", "Invalid ADIF field length"},
      {"<CALL:5e0>", "", "Invalid ADIF field length"},
      {"<CALL:9223372036854775808>", "", "Invalid ADIF field length"},
      {"<CALL:18446744073709551616>", "", "Invalid ADIF field length"},
      {"<CALL:99999999999999999999999999999999999999>", "", "Invalid ADIF field length"},
      {"<CALL:-99999999999999999999999999999999999999>", "", "Invalid ADIF field length"},
      {"<CALL:10>", "Q1ABC<EOR>", "Incomplete ADIF record: missing EOR"},  // all that is left
      {"<CALL:11>", "", "Invalid ADIF field length"},                      // one more
      {"<CALL>", "", "Invalid ADIF field"},
      {"<>", "", "Invalid ADIF field"},
      {"<:5>", "", "Invalid ADIF field"},
      {"< :5>", "", "Invalid ADIF field"},
      {"<CALL:5:S:X>", "", "Invalid ADIF field"},
      {"<EOR:0>", "", "Invalid ADIF delimiter"},
      {"<EOH:>", "", "Invalid ADIF delimiter"},
  };
  for (const auto& c : cases) {
    // The same ten bytes Q1ABC<EOR> follow every tag. A length of 5 reads the call, 10 swallows
    // the EOR into the value, and 11 runs past the end of the text.
    auto r = parseADIF(c.tag + "Q1ABC<EOR>");
    EXPECT_EQ(r.error.text(), c.error) << c.tag;
    // An empty expected error means success, with exactly one record. Otherwise the list must be
    // empty, so a failed read never returns part of the records.
    if (!*c.error) {
      ASSERT_EQ(r.value.size(), 1u) << c.tag;
      EXPECT_EQ(r.value[0].Call, c.call) << c.tag;
    } else {
      EXPECT_TRUE(r.value.empty()) << c.tag;
    }
  }
}

// A trailing field with no EOR, a tag cut off at the end, an EOH after a record or a second EOH,
// and an EOR with no fields each fail the whole text. Text without any record reports that no
// complete records were found. Duplicates are judged per record or header, after names are trimmed
// and upper-cased.
TEST(Adif, StructureErrors) {
  const std::string rec = field("CALL", "Q1ABC") + "<EOR>";
  struct Case {
    std::string text, error;
  } cases[] = {
      {rec + rec + field("CALL", "Q2DEF"), "Incomplete ADIF record: missing EOR"},
      {"<ADIF_VER:5>3.1.4<EOH>", "No complete ADIF records"},
      {"no tags at all", "No complete ADIF records"},
      {"", "No complete ADIF records"},
      {rec + "<CALL:5>Q1ABC<EO", "Unterminated ADIF tag"},
      {rec + "<", "Unterminated ADIF tag"},
      {"<EOH><EOH>" + rec, "Unexpected EOH"},
      {rec + "<EOH>", "Unexpected EOH"},
      {rec + "<EOR>", "Empty ADIF record"},
      {"<ADIF_VER:1>3<EOH><EOR>", "Empty ADIF record"},
      {"<EOR>", "Empty ADIF record"},
      {field("CALL", "Q1ABC") + field("call", "Q1ABC") + "<EOR>", "Duplicate ADIF field CALL"},
      {field("NAME", "a") + field(" name ", "b") + "<EOR>", "Duplicate ADIF field NAME"},
      {field("PROGRAMID", "a") + field("PROGRAMID", "b") + "<EOH>" + rec, "Duplicate ADIF field PROGRAMID"},
      // The first duplicate met is the one named, also when a later fault ends the reading.
      {field("B", "1") + field("A", "1") + field("A", "2") + field("B", "2") + "<EOR>", "Duplicate ADIF field A"},
      {field("X", "1") + field("X", "2") + "<CALL:99>", "Duplicate ADIF field X"},
      {field("X", "1") + field("X", "2") + "<EOR:0>", "Duplicate ADIF field X"},
      {field("X", "1") + field("X", "2") + "<", "Duplicate ADIF field X"},
      {field("X", "1") + field("X", "2"), "Duplicate ADIF field X"},
      {field("X", "1") + "<X:99>", "Invalid ADIF field length"},
      // Names are normalised as a whole: ſ upper-cases to S.
      {field("SUBMODE", "a") + field("ſubmode", "b") + "<EOR>", "Duplicate ADIF field SUBMODE"},
      {field("é", "a") + field("É", "b") + "<EOR>", "Duplicate ADIF field É"},
      // The same field in two records, or in the header and a record, is no duplicate.
      {rec + rec, ""},
      {field("CALL", "Q2DEF") + "<EOH>" + rec, ""},
  };
  for (const auto& c : cases) {
    auto r = parseADIF(c.text);
    EXPECT_EQ(r.error.text(), c.error) << c.text;
    // Only failing cases are checked for an empty result; the last two cases just need an empty
    // error.
    if (r.error) {
      EXPECT_TRUE(r.value.empty()) << c.text;
    }
  }
}

TEST(Adif, TagsOfEveryWidthAndPlace) {
  // Tags read eight bytes at a time: every placement of the ":" and ">" in such a block, with the
  // bytes next to them in value (";" and "=") standing beside.
  for (size_t pad = 0; pad < 8; ++pad) {
    for (size_t before = 0; before < 10; ++before) {
      for (const char* type : {"", ":S", ":;=;=;=;=", ":=", ":;"}) {
        // pad shifts the '<' within an eight-byte block and before shifts the ':' and '>' behind
        // it. For example, pad 3 and before 2 put '<' at byte 3 and the colon at byte 10.
        std::string text(pad, ';');
        text.append("<").append(before, ' ').append("CALL:5").append(type).append(">Q1ABC");
        text.append("<MODE").append(before, ' ').append(":1").append(type).append(">=<EOR>");
        auto r = parseADIF(text);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error.text();
        EXPECT_EQ(r.value.at(0).Call, "Q1ABC") << text;
        EXPECT_EQ(r.value.at(0).Mode, "=") << text;
        // A tag with three colons after the name has one part too many. It follows a good record,
        // so the error can only come from that tag, and the ';' padding moves its '>' across block
        // boundaries.
        std::string fourParts = text;
        fourParts.append("<CALL:1:2:3").append(before, ';').append(">");
        EXPECT_EQ(parseADIF(fourParts).error.text(), "Invalid ADIF field") << fourParts;
      }
    }
  }
}

// When BAND and FREQ both name known bands they must agree, or the band is empty. An unknown or
// empty BAND gives an empty band whatever FREQ says. A FREQ that is empty or lies in no band is
// ignored, and spaces around either value are trimmed.
TEST(Adif, BandAndFrequency) {
  struct Case {
    std::string fields, band;
  } cases[] = {
      {field("BAND", "2m") + field("FREQ", "144.100"), "144"},
      {field("BAND", "2m") + field("FREQ", "432.100"), ""},
      {field("FREQ", "50.200"), "50"},
      {field("BAND", "6m"), "50"},
      {field("BAND", "13cm"), ""},
      {field("BAND", "13cm") + field("FREQ", "144.1"), ""},
      {field("BAND", "") + field("FREQ", "144.1"), ""},  // an empty BAND still counts
      {field("BAND", "2M") + field("FREQ", "14.074"), "144"},  // a frequency in no band says nothing
      {field("BAND", "2M") + field("FREQ", ""), "144"},
      {field("FREQ", "nan"), ""},
      {field("BAND", " 1296 ") + field("FREQ", " 1296.05 "), "1296"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto r = parseADIF(field("CALL", "Q1ABC") + c.fields + "<EOR>");
    ASSERT_TRUE(r.ok()) << c.fields << ": " << r.error.text();
    EXPECT_EQ(r.value.at(0).Band, c.band) << c.fields;
  }
}

// The presence of SUBMODE, not its content, decides: an empty one still replaces MODE, while the
// second record without it keeps JT65.
TEST(Adif, SubmodeWinsEvenWhenEmpty) {
  auto r = parseADIF(field("MODE", "JT65") + field("SUBMODE", "") + "<EOR>" + field("MODE", "JT65") + "<EOR>");
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value.at(0).Mode, "");
  EXPECT_EQ(r.value.at(1).Mode, "JT65");
}

// Each input is eight MiB of one repeated byte and must end with one message. A run of nines fits
// no integer, so it is a length error rather than a missing EOR.
TEST(Adif, HostileInput) {
  const size_t big = 8u << 20;
  EXPECT_EQ(parseADIF(std::string(big, '<')).error.text(), "Unterminated ADIF tag");
  EXPECT_EQ(parseADIF(std::string(big, '>')).error.text(), "No complete ADIF records");
  EXPECT_EQ(parseADIF("<" + std::string(big, 'A') + ">").error.text(), "Invalid ADIF field");
  EXPECT_EQ(parseADIF("<" + std::string(big, ':') + ">").error.text(), "Invalid ADIF field");
  EXPECT_EQ(parseADIF("<CALL:" + std::string(big, '9') + ">").error.text(), "Invalid ADIF field length");
  std::string tiny;  // the smallest records there are, a mebibyte of them
  // Records whose only field is empty still count, unlike a bare <EOR>, which is an empty record.
  for (size_t i = 0; i < 100000; ++i) tiny += "<A:0><EOR>";
  EXPECT_EQ(parseADIF(tiny).value.size(), 100000u);

}

TEST(Adif, ManyFieldsInOneRecord) {
  // Very many distinct fields, then one duplicate: found without quadratic work.
  std::string many;
  // Names F0 to F99999 are all distinct, so the first parse succeeds. Upper-cased, f123 matches
  // F123, which was read long before.
  for (int i = 0; i < 100000; ++i) many += "<F" + std::to_string(i) + ":0>";
  EXPECT_EQ(parseADIF(many + "<EOR>").error.text(), "");
  EXPECT_EQ(parseADIF(many + field("f123", "") + "<EOR>").error.text(), "Duplicate ADIF field F123");

}

// Forty fields precede each tail, so every duplicate here comes after many fields. The error still
// names the first duplicate in reading order: in the first case f35 repeats before F2 does. A
// record cut off by the end of the text is checked as well.
TEST(Adif, FirstDuplicateOfALargeRecord) {
  std::string fields;
  for (int i = 0; i < 40; ++i) fields += "<F" + std::to_string(i) + ":0>";
  struct Case {
    std::string tail, error;
  } cases[] = {
      {"<f35:0><F2:0><EOR>", "Duplicate ADIF field F35"},
      {"<F2:0><F35:0><EOR>", "Duplicate ADIF field F2"},
      {"<F39:0><F39:0><EOR>", "Duplicate ADIF field F39"},
      {"<X:0><X:0><Y:0><Y:0>", "Duplicate ADIF field X"},  // found when the text ends
      {"<X:0><Y:0><EOR>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(parseADIF(fields + c.tail).error.text(), c.error) << c.tail;
  // Within the first fields a duplicate is met on arrival, before a later fault.
  EXPECT_EQ(parseADIF("<A:0><a:0>" + fields + "<X:-1>").error.text(), "Duplicate ADIF field A");
}

// Fifty thousand copies of kRecord followed by a one-MiB call value. The record count and the last
// value's full length show that nothing is dropped or cut short.
TEST(Adif, ManyRecordsAndAHugeValue) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += kRecord;
  text += field("CALL", std::string(1 << 20, 'Q')) + "<EOR>";
  auto r = parseADIF(text);
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value.size(), 50001u);
  EXPECT_EQ(r.value.back().Call.size(), 1u << 20);
}

}  // namespace
}  // namespace sky
