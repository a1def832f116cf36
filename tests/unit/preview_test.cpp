/*
 * Tests previewContacts, which takes raw records from a log reader, the transmitting station's
 * callsign and the current workspace, and returns the cleaned contacts that would be added, counts
 * of duplicates, rejections, owner assignments and non-EME records, and numbered issue lines.
 * Records are checked for duplicates against the workspace and against earlier records of the same
 * batch, and grids where one extends the other count as the same contact with an issue line. Also
 * covers reject, which counts one rejection and records its reason.
 */
#include "logimport/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

// A record as a reader hands it over: raw text, Station empty unless given.
contact qso(std::string call, std::string grid = "", std::string station = "",
            std::string prop = "EME") {
  // Field order: call, band, date, time, mode, propagation, grid, station; band, date, time and
  // mode are already in cleaned form.
  return {call, "144", "20240301", "013000", "JT65B", prop, grid, station};
}

workspace withQSOs(std::vector<contact> qsos) {
  workspace ws;
  ws.QSOs = std::move(qsos);
  return ws;
}

const std::string kCompatible =
    ": same contact with compatible grid precision; existing record retained";

TEST(PreviewContacts, RefusesAnInvalidOwner) {
  // Empty, blank, grid-like and trailing-slash owners all give the same message.
  for (const char* owner : {"", "   ", "FN42", "K1ABC/"}) {
    SCOPED_TRACE(owner);
    auto p = previewContacts({qso("W1AW")}, owner, workspace{});
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error.text(), "Enter a valid transmitting station callsign");
  }
}

TEST(PreviewContacts, CleansNewContactsInInputOrder) {
  std::vector<contact> list = {
      {" w1aw ", "2m", "20240301", "0130", "jt65b", "eme", "fn42ab", ""},
      {"DL7APV", "432", "20240302", "235959", "Q65", "", "", " k1abc "},
  };
  auto p = previewContacts(list, " k1abc ", workspace{});
  ASSERT_TRUE(p.ok()) << p.error.text();
  // Calls, modes, propagation, grids and stations are trimmed and upper-cased, 2m becomes 144, and
  // the four-digit time 0130 gains seconds as 013000.
  const std::vector<contact> expected = {
      {"W1AW", "144", "20240301", "013000", "JT65B", "EME", "FN42AB", "K1ABC"},
      {"DL7APV", "432", "20240302", "235959", "Q65", "", "", "K1ABC"},
  };
  EXPECT_EQ(p.value.contacts, expected);
  EXPECT_EQ(p.value.duplicates, 0);
  EXPECT_EQ(p.value.rejected, 0);
  EXPECT_EQ(p.value.ownerAssigned, 1);  // only the record without a Station
  // The second record's empty propagation counts as not EME.
  EXPECT_EQ(p.value.notEME, 1);
  EXPECT_TRUE(p.value.issues.empty());
}

TEST(PreviewContacts, SameFileTwiceIsAllDuplicatesWithoutIssues) {
  const std::vector<contact> file = {qso("W1AW", "FN31"), qso("DL7APV", "JO62"), qso("K2UYH")};
  workspace ws;
  auto first = previewContacts(file, "K1ABC", ws);
  ASSERT_TRUE(first.ok());
  ASSERT_EQ(first.value.contacts.size(), 3u);
  // The workspace now holds the cleaned records, so the same raw file is compared against them.
  ws.QSOs = first.value.contacts;

  auto second = previewContacts(file, "K1ABC", ws);
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.value.contacts.empty());
  EXPECT_EQ(second.value.duplicates, 3);
  // Duplicates do not count as owner assignments, though their Station is empty again.
  EXPECT_EQ(second.value.ownerAssigned, 0);
  EXPECT_TRUE(second.value.issues.empty());
}

struct GridCase {
  const char* stored;
  const char* incoming;
  enum { isNew, same, compatible } outcome;
};

TEST(PreviewContacts, GridDecidesBetweenNewAndDuplicate) {
  const GridCase cases[] = {
      {"FN42", "FN42AB", GridCase::compatible},
      {"FN42AB", "FN42", GridCase::compatible},  // the stored longer locator is kept all the same
      {"FN42", "fn42ab", GridCase::compatible},  // compared after cleaning
      {"FN42AB", "FN42AB12", GridCase::compatible},
      {"FN42", "FN43AB", GridCase::isNew},
      {"FN42AB", "FN42AC", GridCase::isNew},
      {"", "FN42", GridCase::isNew},
      {"FN42", "", GridCase::isNew},
      {"FN42", " FN42 ", GridCase::same},
      {"", "", GridCase::same},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.incoming);
    workspace ws = withQSOs({qso("W1AW", c.stored, "K1ABC")});
    auto p = previewContacts({qso("W1AW", c.incoming)}, "K1ABC", ws);
    ASSERT_TRUE(p.ok());
    // Only isNew adds the contact; same and compatible each count one duplicate, and only
    // compatible adds an issue line, numbered from 1.
    EXPECT_EQ(p.value.contacts.size(), c.outcome == GridCase::isNew ? 1u : 0u);
    EXPECT_EQ(p.value.duplicates, c.outcome == GridCase::isNew ? 0 : 1);
    if (c.outcome == GridCase::compatible) {
      EXPECT_EQ(p.value.issues, std::vector<std::string>{"Record 1" + kCompatible});
    } else {
      EXPECT_TRUE(p.value.issues.empty());
    }
    // The workspace still holds one record, so the preview does not write to it.
    EXPECT_EQ(ws.QSOs.size(), 1u);
  }
}

TEST(PreviewContacts, OtherFieldsStillSeparateContacts) {
  workspace ws = withQSOs({qso("W1AW", "FN42", "K1ABC")});
  contact otherBand = qso("W1AW", "FN42AB");
  // A different band keeps the compatible grid from making this a duplicate.
  otherBand.Band = "432";
  contact otherProp = qso("W1AW", "FN42", "", "TROPO");
  auto p = previewContacts({otherBand, otherProp}, "K1ABC", ws);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.value.contacts.size(), 2u);
  EXPECT_EQ(p.value.duplicates, 0);
  EXPECT_EQ(p.value.notEME, 1);
}

TEST(PreviewContacts, RepeatsWithinOneBatch) {
  const std::vector<contact> list = {
      qso("W1AW", "FN42"),
      qso("w1aw ", "fn42"),   // the same after cleaning
      qso("W1AW", "FN42AB"),  // compatible with the first
      qso("W1AW", "FN43"),    // another contact
  };
  auto p = previewContacts(list, "K1ABC", workspace{});
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.value.contacts.size(), 2u);
  // The first record wins; record 3's longer FN42AB grid is not taken over.
  EXPECT_EQ(p.value.contacts[0].Grid, "FN42");
  EXPECT_EQ(p.value.contacts[1].Grid, "FN43");
  EXPECT_EQ(p.value.duplicates, 2);
  // Only the two kept records count as owner assignments.
  EXPECT_EQ(p.value.ownerAssigned, 2);
  EXPECT_EQ(p.value.issues, std::vector<std::string>{"Record 3" + kCompatible});
}

TEST(PreviewContacts, RejectionsAndOwnership) {
  const std::vector<contact> list = {
      qso("W1AW"),                       // owner assigned
      qso("DL7APV", "", "k1abc"),        // already the owner's
      qso("K2UYH", "", "OK1DFC"),        // another station's record
      qso("K1ABC"),                      // a QSO with oneself
      qso("SM2CEW", "FN4"),
  };
  auto p = previewContacts(list, "K1ABC", workspace{});
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.value.contacts.size(), 2u);
  // SM2CEW also has no Station but is rejected, so only W1AW counts.
  EXPECT_EQ(p.value.ownerAssigned, 1);
  EXPECT_EQ(p.value.rejected, 3);
  EXPECT_EQ(p.value.issues, (std::vector<std::string>{
                                "Record 3: station ownership mismatch",
                                "Record 4: invalid callsign or band",
                                "Record 5: invalid grid",
                            }));
}

TEST(PreviewContacts, IssueLinesStopAtOneHundredWhileCountsGoOn) {
  std::vector<contact> list(150, qso("NOT A CALL"));
  list.push_back(qso("W1AW", "FN42"));
  list.push_back(qso("W1AW", "FN42AB"));  // compatible, but no room for its line
  auto p = previewContacts(list, "K1ABC", workspace{});
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.value.rejected, 150);
  // The compatible repeat is still counted after the issue list is full; only its line is dropped.
  EXPECT_EQ(p.value.duplicates, 1);
  ASSERT_EQ(p.value.issues.size(), 100u);
  EXPECT_EQ(p.value.issues.front(), "Record 1: invalid callsign or band");
  EXPECT_EQ(p.value.issues.back(), "Record 100: invalid callsign or band");
}

TEST(Reject, CountsAndQuotesTheReason) {
  importPreview p;
  reject(p, 7, Error::of("invalid QSO date"));
  // The record number comes from the caller, so 7 appears as given.
  EXPECT_EQ(p.rejected, 1);
  EXPECT_EQ(p.issues, std::vector<std::string>{"Record 7: invalid QSO date"});
}

}  // namespace
}  // namespace sky
