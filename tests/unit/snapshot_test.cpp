// Snapshot files: loading from disk and the exact form of what saveCopy writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/file.h"
#include "temp_dir.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using namespace testing;

// A fresh workspace is written with keys in byte order, two-space indents, no final newline, null
// for LastImport and Watch, and the profile from the argument.
TEST(SaveCopy, NewWorkspaceSavedAtOnce) {
  TempDir dir;
  std::string path = dir.file("new.json");
  ASSERT_FALSE(saveCopy(emptyWorkspace(), path, "Q1ABC"));
  EXPECT_EQ(readWholeFile(path),
            "{\n"
            "  \"Evidence\": [],\n"
            "  \"LastImport\": null,\n"
            "  \"Profile\": \"Q1ABC\",\n"
            "  \"QSOs\": [],\n"
            "  \"Watch\": null\n"
            "}");
}

// Top-level keys come out in byte order, the non-ASCII key last since its lead byte sorts above
// ASCII; fields in the loaded record and inside zeta keep their loaded order and unknown ones
// survive, the added record follows the record form's order, and keys missing from the file stay
// missing.
TEST(SaveCopy, LoadThenSaveKeepsWhatNoRecordTypeHolds) {
  TempDir dir;
  std::string in = dir.file("in.json");
  // No "Watch", "LastImport" or "Profile"; an unknown key, an unknown field in a record, keys in a
  // record out of the record form's order, white space of another style, characters that get escaped.
  ASSERT_FALSE(writeNewFile(in,
      "{\"zeta\":{\"b\":[1,{}],\"a\":\"<&>\"},\"\xC3\xA9\":[ ],"
      "\"QSOs\":[{\"Station\":\"Q9XYZ\",\"Call\":\"Q1ABC\",\"Note\":\"x\xE2\x80\xA8y\"}],"
      "\"Evidence\":[],\"Aa\":true}"));
  Result<workspace> loaded = loadWorkspace(in);
  ASSERT_TRUE(loaded.ok()) << loaded.error.text();
  ASSERT_EQ(loaded.value.QSOs.size(), 1u);
  EXPECT_EQ(loaded.value.QSOs[0].Call, "Q1ABC");

  contact added{"Q2DEF", "432", "20240102", "030405", "CW", "", "", "Q9XYZ"};
  ASSERT_FALSE(commit(loaded.value, {added}));
  std::string out = dir.file("out.json");
  ASSERT_FALSE(saveCopy(loaded.value, out, "Q9<XYZ>"));
  EXPECT_EQ(readWholeFile(out),
            "{\n"
            "  \"Aa\": true,\n"
            "  \"Evidence\": [],\n"
            "  \"Profile\": \"Q9\\u003cXYZ\\u003e\",\n"
            "  \"QSOs\": [\n"
            "    {\n"
            "      \"Station\": \"Q9XYZ\",\n"
            "      \"Call\": \"Q1ABC\",\n"
            "      \"Note\": \"x\\u2028y\"\n"
            "    },\n"
            "    {\n"
            "      \"Call\": \"Q2DEF\",\n"
            "      \"Band\": \"432\",\n"
            "      \"Day\": \"20240102\",\n"
            "      \"UTC\": \"030405\",\n"
            "      \"Mode\": \"CW\",\n"
            "      \"Prop\": \"\",\n"
            "      \"Grid\": \"\",\n"
            "      \"Station\": \"Q9XYZ\"\n"
            "    }\n"
            "  ],\n"
            "  \"zeta\": {\n"
            "    \"b\": [\n"
            "      1,\n"
            "      {}\n"
            "    ],\n"
            "    \"a\": \"\\u003c\\u0026\\u003e\"\n"
            "  },\n"
            "  \"\xC3\xA9\": []\n"
            "}");

  // Saving changed nothing in the workspace, and the saved file loads to the same records.
  EXPECT_EQ(loaded.value.raw.count("Profile"), 0u);
  Result<workspace> again = loadWorkspace(out);
  ASSERT_TRUE(again.ok()) << again.error.text();
  EXPECT_EQ(again.value.QSOs, loaded.value.QSOs);
  // On reload the Profile sits in raw as its JSON text, escapes included.
  EXPECT_EQ(again.value.raw["Profile"], "\"Q9\\u003cXYZ\\u003e\"");
}

// saveCopy only creates new files: an existing path gives a non-empty error and its bytes stay as
// they were.
TEST(SaveCopy, NeverWritesOverAnExistingFile) {
  TempDir dir;
  std::string path = dir.file("taken.json");
  ASSERT_FALSE(writeNewFile(path, "keep me"));
  Error e = saveCopy(emptyWorkspace(), path, "Q1ABC");
  EXPECT_TRUE(e);
  EXPECT_FALSE(e.text().empty());
  EXPECT_EQ(readWholeFile(path), "keep me");
}

TEST(SaveCopy, DocumentOverTheLimitIsNotWritten) {
  TempDir dir;
  workspace ws = emptyWorkspace();
  ASSERT_FALSE(commit(ws, {contact{"Q1ABC"}}));
  std::string first = dir.file("first.json");
  ASSERT_FALSE(saveCopy(ws, first, "Q9XYZ"));
  // Measured from the first save, so the bound below is exact.
  int64_t size = static_cast<int64_t>(readWholeFile(first).size());

  std::string second = dir.file("second.json");
  // The limit is inclusive: one byte under the document's size refuses it with no file made, and
  // its exact size writes the same bytes.
  EXPECT_EQ(saveCopy(ws, second, "Q9XYZ", size - 1).text(), "Snapshot exceeds size limit");
  EXPECT_FALSE(exists(second));
  ASSERT_FALSE(saveCopy(ws, second, "Q9XYZ", size));
  EXPECT_EQ(readWholeFile(second), readWholeFile(first));
}

TEST(SaveCopy, FailedWriteFlushOrCloseRemovesTheFile) {
  platform::FailureScope scope;
  TempDir dir;
  struct Case {
    std::vector<platform::FileOp> failing;
    const char* error;
  } cases[] = {
      {{platform::FileOp::write}, "write failed"},
      {{platform::FileOp::flush}, "flush failed"},
      {{platform::FileOp::close}, "close failed"},
      {{platform::FileOp::write, platform::FileOp::close}, "write failed"},  // the write error is the one reported
      {{platform::FileOp::flush, platform::FileOp::close}, "flush failed"},
  };
  char name = 'a';
  for (const Case& c : cases) {
    std::string path = dir.file(std::string(1, name++) + ".json");
    // failNext arms one failure per listed operation, with a message built from the operation's
    // name.
    for (platform::FileOp op : c.failing) platform::failNext(op, 1, std::string(platform::opName(op)) + " failed");
    EXPECT_EQ(saveCopy(emptyWorkspace(), path, "Q1ABC").text(), c.error);
    // Whichever step fails, the partly written file is removed.
    EXPECT_FALSE(exists(path)) << c.error;
    // An empty pending list shows each armed failure fired, so close is still called after a write
    // or flush fails.
    EXPECT_EQ(platform::pendingFailures(), std::vector<std::string>{}) << c.error;  // each one fired
    // Cleared per case so no armed failure carries into the next one.
    platform::clearFailures();
  }
}

TEST(SaveCopy, RefusesStoredTextThatIsNotJson) {
  TempDir dir;
  workspace ws = emptyWorkspace();
  // Stored raw values are parsed before anything is written; offset 3 is the end of this
  // three-byte text, and no file is left.
  ws.raw["Watch"] = "[1,";
  std::string path = dir.file("bad.json");
  EXPECT_EQ(saveCopy(ws, path, "Q1ABC").text(),
            "Stored value of Watch is not valid JSON: unexpected end of JSON input at offset 3");
  EXPECT_FALSE(exists(path));
}

TEST(LoadWorkspace, ReadsFilesAsJsonBytes) {
  TempDir dir;
  std::string good = dir.file("good.json");
  // A null Call loads as the empty string, and fields absent from the record stay at the contact's
  // defaults.
  ASSERT_FALSE(writeNewFile(good, "{\"QSOs\":[{\"Call\":null,\"Band\":\"144\"}],\"Evidence\":[]}"));
  Result<workspace> r = loadWorkspace(good);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.QSOs.size(), 1u);
  EXPECT_EQ(r.value.QSOs[0], (contact{"", "144"}));

  // A byte-order mark is not decoded away.
  std::string bom = dir.file("bom.json");
  ASSERT_FALSE(writeNewFile(bom, "\xEF\xBB\xBF{\"QSOs\":[],\"Evidence\":[]}"));
  // The error names the first byte and offset 0.
  EXPECT_EQ(loadWorkspace(bom).error.text(), "invalid byte 0xEF looking for beginning of value at offset 0");

  // The bounded read's own errors come through unchanged.
  EXPECT_EQ(loadWorkspace(dir.path()).error.text(), "File must be a regular file within the size limit");
  // A missing file fails and leaves raw empty rather than partly filled.
  Result<workspace> missing = loadWorkspace(dir.file("missing.json"));
  EXPECT_TRUE(missing.error);
  EXPECT_TRUE(missing.value.raw.empty());
}

}  // namespace
}  // namespace sky
