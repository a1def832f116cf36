// The fast ADIF reader and the streaming import preview held against plain ones: the reference
// reader of adif_reference.h, and previewContacts over its records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../reference/adif_reference.h"
#include "adif_text.h"
#include "logimport/adif.h"
#include "logimport/preview.h"

namespace sky {
namespace {

using testing::adifField;
using testing::emeQso;

class Collect final : public adifRecords {
 public:
  void record(const contactText& read, size_t, size_t) override {
    read.copyTo(list.emplace_back());
  }
  std::vector<contact> list;
};

// The same records or the same message, from parseADIF and from every kernel of the reader; `what`
// names the text in a failure.
void expectSameReading(const std::string& text, const std::string& what) {
  auto plain = reference::parseADIF(text);
  auto fast = parseADIF(text);
  ASSERT_EQ(fast.error.text(), plain.error.text()) << what;
  ASSERT_EQ(fast.value, plain.value) << what;
  for (const adifKernel& k : adifKernels()) {
    Collect records;
    Error e = k.read(text, records);
    ASSERT_EQ(e.text(), plain.error.text()) << k.name << ": " << what;
    if (!e) {
      ASSERT_EQ(records.list, plain.value) << k.name << ": " << what;
    }
  }
}

// previewADIF against the reference records previewed as a list: the same preview or message.
void expectSamePreview(const std::string& text, const std::string& owner, const workspace& ws,
                       const std::string& what) {
  auto streamed = previewADIF(text, owner, ws);
  auto plain = reference::parseADIF(text);
  Result<importPreview> listed = plain.ok() ? previewContacts(plain.value, owner, ws) : Result<importPreview>(plain.error);
  ASSERT_EQ(streamed.error.text(), listed.error.text()) << what;
  const importPreview &a = streamed.value, &b = listed.value;
  ASSERT_EQ(a.contacts, b.contacts) << what;
  ASSERT_EQ(a.issues, b.issues) << what;
  ASSERT_EQ(std::vector<int>({a.rejected, a.duplicates, a.ownerAssigned, a.notEME}),
            std::vector<int>({b.rejected, b.duplicates, b.ownerAssigned, b.notEME}))
      << what;
}

// A log of every kind of record an import meets: header, new, repeated, compatible grid, rejected,
// case and type indicators, values holding tag characters.
std::string sampleLog() {
  std::string text = "Log of Q1ABC <ADIF_VER:5>3.1.4 <programid:4>TEST\r\n<EOH>\r\n";
  for (int i = 0; i < 40; ++i) text += emeQso("Q2A" + std::string(1, char('A' + i % 26)), "0102" + std::to_string(10 + i));
  text += emeQso("Q2AA", "010210");  // a repeat
  text += adifField("call", "q3xyz") + "<BAND:4:S>70cm" + adifField("FREQ", "432.1") +
          adifField("QSO_DATE", "20240229") + adifField("TIME_ON", "2359") + adifField("MODE", "CW") +
          adifField("GRIDSQUARE", "FN42AB") + adifField("COMMENT", "<EOR> a:b <x>") + "<eor>\n";
  text += adifField("CALL", "Q3XYZ") + adifField("BAND", "70CM") + adifField("QSO_DATE", "20240229") +
          adifField("TIME_ON", "235900") + adifField("MODE", "cw") + adifField("GRIDSQUARE", "FN42") + "<EoR>\n";
  text += adifField("CALL", "Q4BAD") + adifField("BAND", "10m") + "<EOR>\n";
  text += emeQso("Q5DEF", "010203", "Q7OTHER");
  text += adifField("CALL", "Q6GHI") + adifField("BAND", "2m") + adifField("FREQ", "432.1") + "<EOR>\n";
  text += adifField("CALL", "Q6GHI") + adifField("MODE", "JT65") + adifField("SUBMODE", "") + "<EOR>\n";
  return text;
}

TEST(AdifReference, SampleLogIsReadWhole) {
  auto r = reference::parseADIF(sampleLog());
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.value.size(), 47u);
  auto p = previewADIF(sampleLog(), "Q1ABC", workspace{});
  ASSERT_TRUE(p.ok()) << p.error.text();
  // 40 new, the repeat, the compatible grid, the 10m band, the other station, the band clash and the
  // record without date.
  EXPECT_EQ(p.value.contacts.size(), 41u);
  EXPECT_EQ(p.value.duplicates, 2);
  EXPECT_EQ(p.value.rejected, 4);
}

TEST(AdifReference, EdgeCasesReadAlike) {
  const std::string cases[] = {
      "",
      "no tags at all",
      "<EOH>",
      "<EOR>",
      "<CALL:5>Q1ABC",
      "<CALL:5>Q1ABC<EOR",
      "<CALL:5>Q1ABC<EOR:0>",
      "<CALL:5>Q1ABC<EOR><EOH>",
      "<EOH><EOH><CALL:1>X<EOR>",
      "<CALL: 5>Q1ABC<EOR>",
      "<CALL:+5>Q1ABC<EOR>",
      "<CALL:-0>Q1ABC<EOR>",
      "<CALL:-1>Q1ABC<EOR>",
      "<CALL:6>Q1ABC",
      "<CALL:99999999999999999999999>Q1ABC<EOR>",
      "<CALL>Q1ABC<EOR>",
      "<:5>Q1ABC<EOR>",
      "< :5>Q1ABC<EOR>",
      "<CALL:5:S:X>Q1ABC<EOR>",
      "<CALL:5:S>Q1ABC<call:5>Q1ABC<EOR>",
      "< call :5>Q1ABC<EOR>",
      "<Straße:1>x<STRASSE:1>y<EOR>",
      "<\xC3\xA9:1>x<\xC3\x89:1>y<EOR>",
      "<\xFF:1>x<\xFF:1>y<EOR>",
      "<\xC2\xA0:1>x<EOR>",
      "<CALL:5>Q1ABC<BAND:0><FREQ:5>50.20<EOR>",
      "<A:0><a:0><B:0><C:0><D:0><E:0><F:0><G:0><H:0><I:0><J:0><K:0><L:0><M:0><N:0><O:0><P:0><Q:0><R:0>"
      "<S:0><T:0><U:0><V:0><W:0><X:0><Y:0><Z:0><AA:0><AB:0><AC:0><AD:0><AE:0><AF:0><AG:0><X:-1>",
      sampleLog(),
  };
  for (const std::string& text : cases) expectSameReading(text, text);
}

TEST(AdifReference, TagsAroundTheWindowReadAlike) {
  // Names of 15 to 17 bytes and tags of 31 to 34 bytes: the short way, its limits and the long way;
  // names that are duplicates only once trimmed or upper-cased; each also at the very end of the text,
  // where the window is padded.
  const std::string names[] = {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "abcdefghijklmnop",
                               " ABCDEFGHIJKLMNOP", "ABCDEFGH", "abcdefgh ", "A\tB", "a\xC3\xA9", "A\xC3\x89",
                               std::string(27, 'n'), std::string(28, 'N'), std::string(40, 'x') + "y"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      for (const std::string& type : {std::string(), std::string(":S"), std::string(":") + std::string(20, 'T')}) {
        std::string text = "<" + a + ":1" + type + ">x<" + b + ":2>yy<CALL:5>Q1ABC<EOR>";
        expectSameReading(text, text);
        expectSameReading(text + std::string(40, ' ') + "<CALL:1>Q<EOR>", text);
        expectSameReading(text.substr(0, text.size() - 5), text);
      }
    }
  }
}

TEST(AdifReference, ManyFieldsPerRecordReadAlike) {
  // Past the fields checked on arrival, duplicates are found when the record ends.
  std::string many;
  for (int i = 0; i < 200; ++i) many += adifField(std::string("F").append(std::to_string(i)), "v");
  for (const std::string& tail : {std::string("<EOR>"), adifField("f150", "") + "<EOR>",
                                  adifField("f150", "") + "<X:-1>", adifField("f7", "") + "<X"})
    expectSameReading(many + tail, tail);
}

// Deterministic damage to a good log: characters that matter to the format inserted, removed or
// changed at random places. Each damaged text is read by both readers and previewed both ways.
TEST(AdifReference, DamagedLogsReadAndPreviewAlike) {
  const std::string log = sampleLog();
  workspace ws;
  auto stored = previewContacts(reference::parseADIF(emeQso("Q2AB", "010211") + emeQso("Q3XYZ", "235900")).value,
                                "Q1ABC", workspace{});
  ws.QSOs = stored.value.contacts;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state](uint64_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<size_t>(state % below);
  };
  const char kSpecial[] = "<>:0123456789-+ eEoOrRhH\n\xC3\xA9";
  for (int round = 0; round < 250; ++round) {
    std::string text = log;
    for (size_t edits = 1 + next(4); edits > 0; --edits) {
      size_t at = next(text.size());
      char c = kSpecial[next(sizeof kSpecial - 1)];
      switch (next(3)) {
        case 0: text.insert(at, 1, c); break;
        case 1: text.erase(at, 1); break;
        default: text[at] = c;
      }
    }
    std::string what = "round " + std::to_string(round);
    expectSameReading(text, what);
    expectSamePreview(text, "Q1ABC", ws, what);
  }
}

TEST(AdifReference, PreviewReportsTheFileBeforeTheOwner) {
  const std::string good = sampleLog(), broken = "<CALL:5>Q1ABC";
  for (const std::string& owner : {std::string("Q1ABC"), std::string(" q1abc "), std::string("not a call"), std::string()})
    for (const std::string* text : {&good, &broken}) expectSamePreview(*text, owner, workspace{}, owner);
  EXPECT_EQ(previewADIF(broken, "", workspace{}).error.text(), "Incomplete ADIF record: missing EOR");
  EXPECT_EQ(previewADIF(good, "", workspace{}).error.text(), "Enter a valid transmitting station callsign");
}

}  // namespace
}  // namespace sky
