/*
 * Tests parseCabrillo, which turns a Cabrillo log into contacts, with a flag that puts "EME" in
 * each contact's propagation field. A contact holds the received call, band, date, time, mode,
 * that flag's text, the received grid and the sent call, in that order. The tests cover header and
 * key case, line ends, the mapping of band and date texts, placeholder contacts for QSO lines not
 * in grid-exchange form, errors for conflicting or missing headers, and very long input. A
 * placeholder has only the sent call, so cleanContact refuses it.
 */
#include "logimport/cabrillo.h"

#include <gtest/gtest.h>

#include <string>

#include "workspace/clean.h"

namespace sky {
namespace {

// The SOAPBOX text holding "QSO:" is not read as a QSO line; in the second QSO "1.2G" becomes
// "1296" while the lower-case calls and grid are kept as written.
const std::string kLog =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: Q9XYZ\n"
    "CONTEST: EME-CONTEST\n"
    "SOAPBOX: QSO: this is no QSO line\n"
    "QSO:  144 DG 2024-01-02 1234 Q9XYZ  JO62 Q1ABC  FN42\n"
    "QSO: 1.2G JT 20240103 0102 q9xyz JO62AB Q2DEF fn42ab\n"
    "END-OF-LOG:\n";

TEST(Cabrillo, GridExchangeLog) {
  for (bool eme : {false, true}) {
    auto r = parseCabrillo(kLog, eme);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::string prop = eme ? "EME" : "";
    ASSERT_EQ(r.value.size(), 2u);
    EXPECT_EQ(r.value[0], (contact{"Q1ABC", "144", "20240102", "1234", "DG", prop, "FN42", "Q9XYZ"}));
    EXPECT_EQ(r.value[1], (contact{"Q2DEF", "1296", "20240103", "0102", "JT", prop, "fn42ab", "q9xyz"}));
  }
}

TEST(Cabrillo, CaseAndLineEnds) {
  // Lower-case keys, a leading tab, CR LF and a trailing space; the "2m" band becomes "144".
  std::string text = "callsign: q9xyz\r\n\tQso: 2m DG 20240102 1234 Q9XYZ jo62 Q1ABC FN42 \r\nEnd-Of-Log:\r\n";
  auto r = parseCabrillo(text, false);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 1u);
  EXPECT_EQ(r.value[0], (contact{"Q1ABC", "144", "20240102", "1234", "DG", "", "FN42", "Q9XYZ"}));
  // Upper-casing is by character: the long s and the dotless i stand for S and I.
  auto s = parseCabrillo("CALLſıGN: Q9XYZ\nQSO: 144 DG 20240102 1234 Q9XYZ JO62 Q1ABC FN42\nEND-OF-LOG:", false);
  EXPECT_TRUE(s.ok()) << s.error.text();
}

TEST(Cabrillo, FieldsOfAQsoLine) {
  struct Case {
    std::string line;
    contact want;
  } cases[] = {
      {"QSO: 144 DG 2024-01-02 1234 Q9XYZ JO62 Q1ABC FN42", {"Q1ABC", "144", "20240102", "1234", "DG", "", "FN42", "Q9XYZ"}},
      {"QSO: 144000 DG 20240102 1234 Q9XYZ jo62ab12 Q1ABC X", {"Q1ABC", "", "20240102", "1234", "DG", "", "X", "Q9XYZ"}},
      {"QSO:432\tDG 2024--0102- 1234\u00a0Q9XYZ JO62 Q1ABC FN42", {"Q1ABC", "432", "20240102", "1234", "DG", "", "FN42", "Q9XYZ"}},
      // Placeholders: a report for the sent exchange, nine fields, seven fields, nothing at all.
      {"QSO: 144 DG 20240102 1234 Q9XYZ 599 Q1ABC FN42", {"", "", "", "", "", "", "", "Q9XYZ"}},
      {"QSO: 144 DG 20240102 1234 Q9XYZ JO62 Q1ABC FN42 1", {"", "", "", "", "", "", "", "Q9XYZ"}},
      {"QSO: 144 DG 20240102 1234 Q9XYZ JO62 Q1ABC", {"", "", "", "", "", "", "", "Q9XYZ"}},
      {"QSO:", {"", "", "", "", "", "", "", "Q9XYZ"}},
  };
  for (const auto& c : cases) {
    // Each line gets the same header and end, so only its own fields decide the contact.
    auto r = parseCabrillo("CALLSIGN: Q9XYZ\n" + c.line + "\nEND-OF-LOG:\n", false);
    ASSERT_TRUE(r.ok()) << c.line << ": " << r.error.text();
    ASSERT_EQ(r.value.size(), 1u) << c.line;
    EXPECT_EQ(r.value[0], c.want) << c.line;
  }
}

TEST(Cabrillo, PlaceholderIsRejectedByCleaning) {
  auto r = parseCabrillo("CALLSIGN: Q9XYZ\nQSO: 144 DG 20240102 1234 Q9XYZ 599 Q1ABC 599\nEND-OF-LOG:", true);
  ASSERT_TRUE(r.ok()) << r.error.text();
  // The placeholder made from a report exchange has an empty call and band, which cleaning
  // refuses.
  EXPECT_EQ(cleanContact(r.value.at(0), "Q9XYZ").error.text(), "invalid callsign or band");
}

TEST(Cabrillo, Errors) {
  const std::string qso = "QSO: 144 DG 20240102 1234 Q9XYZ JO62 Q1ABC FN42\n";
  const char* required = "Cabrillo requires valid CALLSIGN, grid-exchange QSO records and END-OF-LOG";
  struct Case {
    std::string text, error;
  } cases[] = {
      {"CALLSIGN: Q9XYZ\nCALLSIGN: q9xyz \n" + qso + "END-OF-LOG:", ""},
      {"CALLSIGN: Q9XYZ\nCALLSIGN: Q8ABC\n" + qso + "END-OF-LOG:", "Conflicting Cabrillo owner headers"},
      {"CALLSIGN: Q9XYZ\n" + qso + "CALLSIGN:\nEND-OF-LOG:", "Conflicting Cabrillo owner headers"},
      {"CALLSIGN: Q9XYZ\n" + qso + "END-OF-LOG:\n" + qso, "QSO after end of log"},
      // After the end other lines are still read: a CALLSIGN header there counts.
      {qso + "END-OF-LOG:\nCALLSIGN: Q9XYZ\nSOAPBOX: hi", ""},
      {"CALLSIGN: Q9XYZ\n" + qso + "END-OF-LOG:\nCALLSIGN: Q8ABC", "Conflicting Cabrillo owner headers"},
      {"CALLSIGN: Q9XYZ\n" + qso, required},
      {"CALLSIGN: Q9XYZ\n" + qso + "END-OF-LOG: Q9XYZ", required},
      {"CALLSIGN: Q9XYZ\n" + qso + "END-OF-LOG", required},
      {"CALLSIGN: Q9XYZ\nEND-OF-LOG:", required},
      {qso + "END-OF-LOG:", required},
      {"CALLSIGN: FN42\n" + qso + "END-OF-LOG:", required},
      {"CALLSIGN:\n" + qso + "END-OF-LOG:", required},
      {"", required},
      {"CALLSIGN: Q9XYZ\nQSO: 144 DG 20240102 1234 Q8ABC JO62 Q1ABC FN42\nEND-OF-LOG:",
       "Cabrillo QSO transmitting callsign differs from header"},
      {"QSO: 144 DG 20240102 1234 Q9XYZ 599 Q1ABC FN42\nCALLSIGN: Q9XYZ\nEND-OF-LOG:",
       "Cabrillo QSO transmitting callsign differs from header"},
      // A grid-exchange line before the header is judged by its own sent callsign.
      {qso + "CALLSIGN: Q9XYZ\nEND-OF-LOG:", ""},
  };
  for (const auto& c : cases) {
    auto r = parseCabrillo(c.text, false);
    EXPECT_EQ(r.error.text(), c.error) << c.text;
    // On any error the parser returns no contacts at all, not the ones read before it.
    if (r.error) {
      EXPECT_TRUE(r.value.empty()) << c.text;
    }
  }
}

TEST(Cabrillo, LongLines) {
  std::string fields;
  // 2^19 fields make a line of 1 MiB; like any QSO line of the wrong field count it gives a
  // placeholder.
  for (int i = 0; i < (1 << 20) / 2; ++i) fields += "A ";
  std::string text = "CALLSIGN: Q9XYZ\nQSO: " + fields + "\nSOAPBOX: " + std::string(1 << 20, 'x') + "\n" +
                     std::string(1 << 20, ' ') + "\nEND-OF-LOG:";
  auto r = parseCabrillo(text, false);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 1u);
  EXPECT_EQ(r.value[0], (contact{"", "", "", "", "", "", "", "Q9XYZ"}));
  std::string lines;
  // 100000 lines of the same QSO are all kept: repeats are not merged at this stage.
  for (int i = 0; i < 100000; ++i) lines += "QSO: 144 DG 20240102 1234 Q9XYZ JO62 Q1ABC FN42\n";
  auto many = parseCabrillo("CALLSIGN: Q9XYZ\n" + lines + "END-OF-LOG:", true);
  EXPECT_EQ(many.value.size(), 100000u);
}

}  // namespace
}  // namespace sky
