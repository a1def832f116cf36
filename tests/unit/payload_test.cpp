/*
 * Tests the package reader `files`, which takes a ZIP archive's bytes and an edition name and
 * returns either each entry's contents keyed by name or an error whose text is compared exactly.
 * The Payload helper builds a valid package for an edition, and most cases change one thing (an
 * entry, one of its ZIP header fields, or the SHA256.txt manifest) before zipping, so each refusal
 * traces to that change. Problems with an entry's shape report "invalid package entry", bytes that
 * disagree with their header report "invalid payload", and manifest problems report checksum
 * errors quoting the line. The ZipTest cases go one level down, to ZipArchive's open, openEntry
 * and readEntry.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "setup/payload.h"
#include "setup/zip.h"
#include "zip_builder.h"

namespace sky::setup {
namespace {

using sky::testing::buildZip;
using sky::testing::ZipItem;

// Lower-case hex SHA-256 of the bytes, the form every manifest line uses unless a case upper-cases
// it.
std::string digest(const std::string& bytes) { return sha256Hex(bytes).value; }

// A payload of the edition's files, the content of each file its own name repeated, and a manifest
// in the shipped order.
struct Payload {
  std::vector<ZipItem> items;
  // One line per item: digest, two spaces, name, newline. Changing an item's data afterwards
  // leaves its line stale, which is how the wrong-digest case works.
  std::string manifest;

  explicit Payload(std::string_view edition) {
    for (const std::string& name : acceptedNames(edition)) {
      // zip() appends the manifest itself from the manifest string, so it gets no item or line
      // here.
      if (name == kManifestName) continue;
      std::string data;
      // Fifty copies of the name give each file distinct content: Skyrill.ico, 11 characters,
      // becomes 550 bytes, the figure the declared-size cases are set against.
      for (int i = 0; i < 50; ++i) data += name;
      items.push_back({name, data});
      manifest += digest(data) + "  " + name + "\n";
    }
  }
  std::string zip() const {
    std::vector<ZipItem> all = items;
    // The manifest always goes last, after every payload entry, including any a case appended.
    all.push_back({std::string(kManifestName), manifest});
    return buildZip(all);
  }
  ZipItem& item(std::string_view name) {
    for (ZipItem& i : items) {
      if (i.name == name) return i;
    }
    // A misspelled name in a case aborts the test instead of editing nothing.
    throw std::logic_error("no item " + std::string(name));
  }
  std::string lineOf(std::string_view name) const {
    size_t at = manifest.find("  " + std::string(name) + "\n");
    // Steps back over the 64 hex characters before the two spaces and returns the line without its
    // newline, the form error messages quote.
    return manifest.substr(at - 64, 64 + 2 + name.size());
  }
};

TEST(PayloadTest, AcceptsEachEditionsFiles) {
  for (std::string_view edition : {"Standard", "X1ZD"}) {
    Payload p(edition);
    auto r = files(p.zip(), edition);
    ASSERT_TRUE(r.ok()) << edition << ": " << r.error.text();
    // Counts include SHA256.txt: nine entries for Standard, ten for X1ZD.
    EXPECT_EQ(r.value.size(), edition == "X1ZD" ? 10u : 9u);
    for (const ZipItem& item : p.items) EXPECT_EQ(r.value.at(item.name), item.data);
    EXPECT_EQ(r.value.at("SHA256.txt"), p.manifest);
  }
}

TEST(PayloadTest, AcceptsManifestVariantsAndStoredAndEmptyEntries) {
  struct Case {
    const char* name;
    void (*change)(Payload&);
  };
  const Case cases[] = {
      {"upper-case digests",
       [](Payload& p) {
         std::string m;
         for (const ZipItem& i : p.items) {
           std::string d = digest(i.data);
           // The cast through unsigned char keeps toupper defined for every byte value.
           for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
           m += d + "  " + i.name + "\n";
         }
         p.manifest = m;
       }},
      {"CR LF line ends",
       [](Payload& p) {
         std::string m;
         for (char c : p.manifest) m += c == '\n' ? std::string("\r\n") : std::string(1, c);
         p.manifest = m;
       }},
      {"tabs, one space and surrounding blank lines",
       [](Payload& p) {
         std::string m = "\n\n";
         // Odd-length names get a tab and even-length ones a single space, so both separators
         // appear in one manifest.
         for (const ZipItem& i : p.items) m += digest(i.data) + (i.name.size() % 2 ? "\t" : " ") + i.name + "\n";
         // Blank and whitespace-only lines at the start and end are accepted; a blank line between
         // entries is refused in RefusesManifests.
         p.manifest = m + "\n \n";
       }},
      {"lines in another order",
       [](Payload& p) {
         std::string m;
         // Reverse order shows that lines are matched by name, not by position.
         for (auto i = p.items.rbegin(); i != p.items.rend(); ++i) m += digest(i->data) + "  " + i->name + "\n";
         p.manifest = m;
       }},
      {"a zero-byte file",
       [](Payload& p) {
         // The manifest is rebuilt, so Safe_Start.cmd's line carries the digest of zero bytes.
         p.item("Safe_Start.cmd").data.clear();
         std::string m;
         for (const ZipItem& i : p.items) m += digest(i.data) + "  " + i.name + "\n";
         p.manifest = m;
       }},
      {"stored entries", [](Payload& p) {
         // Method 0 stores data uncompressed, so the stored read path is checked against the same
         // manifest.
         for (ZipItem& i : p.items) i.method = 0;
       }},
  };
  for (const Case& c : cases) {
    Payload p("Standard");
    c.change(p);
    auto r = files(p.zip(), "Standard");
    EXPECT_TRUE(r.ok()) << c.name << ": " << r.error.text();
  }
  // Pins the helper to the standard SHA-256 of empty input, the digest the zero-byte case writes.
  EXPECT_EQ(digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(PayloadTest, RefusesEntries) {
  struct Case {
    const char* name;
    void (*change)(Payload&);
    std::string error;
  };
  const Case cases[] = {
      {"the seed in the standard edition",
       [](Payload& p) { p.items.push_back({"X1ZD_Reference_Seed.json", "{}"}); },
       "invalid package entry: X1ZD_Reference_Seed.json"},
      {"a duplicate entry", [](Payload& p) { p.items.push_back(p.items[0]); }, "invalid package entry: Skyrill.exe"},
      {"an unlisted entry", [](Payload& p) { p.items.insert(p.items.begin(), {"notes.txt", "x"}); },
       "invalid package entry: notes.txt"},
      {"a name in a folder", [](Payload& p) { p.items.insert(p.items.begin(), {"docs/Skyrill.ico", "x"}); },
       "invalid package entry: docs/Skyrill.ico"},
      {"a folder entry", [](Payload& p) { p.items.insert(p.items.begin(), {"Skyrill.ico/", "", 0}); },
       "invalid package entry: Skyrill.ico/"},
      {"a folder by its MS-DOS attribute",
       [](Payload& p) {
         ZipItem& i = p.item("Skyrill.ico");
         // Per the case name, these values mark a directory in the MS-DOS attribute form; the name
         // has no trailing slash, so only the attributes reveal it.
         i.madeBy = 0x0014;
         i.external = 0x10;
       },
       "invalid package entry: Skyrill.ico"},
      {"a symbolic link by its Unix mode", [](Payload& p) { p.item("Skyrill.ico").external = 0120777u << 16; },
       "invalid package entry: Skyrill.ico"},
      {"a declaration above 32 MiB",
       [](Payload& p) { p.item("Skyrill.exe").declaredSize = 33554433; },
       "invalid package entry: Skyrill.exe"},
      {"a bad CRC", [](Payload& p) { p.item("Skyrill.ico").crc = 0x12345678; }, "invalid payload: Skyrill.ico"},
      {"a stored entry with a bad CRC",
       [](Payload& p) {
         // A stored entry with a wrong CRC shows the check also runs when nothing is inflated.
         p.item("Skyrill.ico").method = 0;
         p.item("Skyrill.ico").crc = 1;
       },
       "invalid payload: Skyrill.ico"},
      {"more bytes than declared", [](Payload& p) { p.item("Skyrill.ico").declaredSize = 10; },
       "invalid payload: Skyrill.ico"},
      {"fewer bytes than declared", [](Payload& p) { p.item("Skyrill.ico").declaredSize = 100000; },
       "invalid payload: Skyrill.ico"},
      {"a stored entry declaring less",
       [](Payload& p) {
         // 550 stored bytes against a declaration of 3 is refused as a payload error, not an entry
         // error, since 3 is within the size limit.
         p.item("Skyrill.ico").method = 0;
         p.item("Skyrill.ico").declaredSize = 3;
       },
       "invalid payload: Skyrill.ico"},
      {"an unsupported method", [](Payload& p) { p.item("Skyrill.ico").method = 12; },
       "unsupported compression method 12 of ZIP entry Skyrill.ico"},
      {"a missing file",
       [](Payload& p) { p.items.erase(p.items.begin() + 7); },
       "missing Startup_Instructions.txt"},
  };
  for (const Case& c : cases) {
    Payload p("Standard");
    c.change(p);
    auto r = files(p.zip(), "Standard");
    // A case that wrongly succeeded has empty error text and fails this comparison.
    EXPECT_EQ(r.error.text(), c.error) << c.name;
  }
}

TEST(PayloadTest, RefusesManifests) {
  struct Case {
    const char* name;
    void (*change)(Payload&);
    std::string error;  // "@" stands for the line of Skyrill.ico as written
  };
  const Case cases[] = {
      {"a blank line between entries",
       [](Payload& p) {
         // The blank line goes right after the first entry, so it sits between entries rather than
         // at either end; the error quotes the empty line.
         size_t first = p.manifest.find('\n') + 1;
         p.manifest = p.manifest.substr(0, first) + "\n" + p.manifest.substr(first);
       },
       "package checksum failed: "},
      {"one file without a line",
       [](Payload& p) {
         // Every remaining line stays valid, so only the completeness check can catch the gap.
         std::string line = p.lineOf("Skyrill.ico") + "\n";
         p.manifest.erase(p.manifest.find(line), line.size());
       },
       "incomplete checksum manifest"},
      {"a wrong digest", [](Payload& p) { p.item("Skyrill.ico").data += "!"; }, "package checksum failed: @"},
      {"a repeated line", [](Payload& p) { p.manifest += p.lineOf("Skyrill.ico") + "\n"; },
       "package checksum failed: @"},
      {"a line for the manifest", [](Payload& p) { p.manifest += std::string(64, '0') + "  SHA256.txt\n"; },
       "package checksum failed: " + std::string(64, '0') + "  SHA256.txt"},
      {"a line for no payload file", [](Payload& p) { p.manifest += std::string(64, 'a') + "  Other.txt\n"; },
       "package checksum failed: " + std::string(64, 'a') + "  Other.txt"},
      {"three fields", [](Payload& p) { p.manifest += "abc  Skyrill.exe  extra\n"; },
       "package checksum failed: abc  Skyrill.exe  extra"},
      {"a short digest", [](Payload& p) { p.manifest = "abc  Skyrill.exe\n" + p.manifest; },
       "package checksum failed: abc  Skyrill.exe"},
  };
  for (const Case& c : cases) {
    Payload p("Standard");
    // Captured before the change, so the expected text quotes the line as first written.
    std::string icoLine = p.lineOf("Skyrill.ico");
    c.change(p);
    std::string expected = c.error;
    // Only the first @ is replaced; cases without one are compared verbatim.
    if (size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, icoLine);
    auto r = files(p.zip(), "Standard");
    EXPECT_EQ(r.error.text(), expected) << c.name;
  }
}

TEST(PayloadTest, DeclarationsAboveTheTotalLimit) {
  // Two entries of exactly 32 MiB reach 64 MiB; the third declaration passes it before being read.
  Payload p("Standard");
  for (const char* big : {"Skyrill.exe", "SkyrillQuery.exe"}) {
    // Exactly 32 MiB is accepted for one entry, while 32 MiB plus one is refused per entry in
    // RefusesEntries.
    p.item(big).data.assign(33554432, '\0');
    p.item(big).method = 0;  // stored: the test is about declarations, not about inflating
  }
  // Without the swap a small file sits between the two; after it the running total is exactly 64
  // MiB when the first small entry's declaration pushes it over.
  std::swap(p.items[1], p.items[2]);  // Skyrill.exe, SkyrillQuery.exe, then the rest
  EXPECT_EQ(files(p.zip(), "Standard").error.text(), "package too large");
}

TEST(PayloadTest, ArchivesThatAreNotReadable) {
  Payload p("Standard");
  const std::string good = p.zip();
  const std::string cases[] = {
      "",
      "not a zip archive at all, just some text that is long enough",
      good.substr(0, good.size() - 1),                      // end record cut short
      good.substr(0, good.size() / 2),                      // half of it
      good.substr(good.size() / 2),                         // the central directory alone
  };
  for (const std::string& bytes : cases) {
    auto r = files(bytes, "Standard");
    // Damaged archives only need to fail; the exact message is pinned for the empty input alone.
    EXPECT_FALSE(r.ok());
  }
  EXPECT_EQ(files("", "Standard").error.text(), "not a valid ZIP archive");
}

// ZIP reader details below the payload rules.
TEST(ZipTest, ReadsWithACommentAndChecksEveryBound) {
  // The archive comment puts bytes after the end record, so open must find the record ahead of it;
  // b.bin is stored.
  std::string zip = buildZip({{"a.txt", "hello hello hello"}, {"b.bin", "x", 0}}, "a comment");
  auto archive = ZipArchive::open(zip);
  ASSERT_TRUE(archive.ok()) << archive.error.text();
  ASSERT_EQ(archive.value.entries().size(), 2u);
  const ZipEntry& a = archive.value.entries()[0];
  auto data = archive.value.openEntry(a);
  ASSERT_TRUE(data.ok());
  EXPECT_EQ(ZipArchive::readEntry(a, data.value, 1000).value, "hello hello hello");

  // A local header offset past the archive, and compressed data reaching past it.
  ZipEntry far = a;
  // Ten bytes before the end leaves no room for a local header.
  far.localOffset = static_cast<uint32_t>(zip.size() - 10);
  EXPECT_EQ(archive.value.openEntry(far).error.text(), "invalid local header of ZIP entry a.txt");
  ZipEntry longer = a;
  // A compressed size near the 32-bit maximum makes the data range run past the archive.
  longer.compressedSize = 0xFFFFFFF0u;
  EXPECT_EQ(archive.value.openEntry(longer).error.text(), "ZIP entry a.txt lies outside the archive");

  // A central directory that claims more entries than it holds, or a size past the end record.
  std::string more = zip;
  // The comment text holds no end-record signature, so the last match is the real record.
  size_t end = more.rfind(std::string("PK\x05\x06", 4));
  // Offsets 8 and 10 of the end record hold the entry counts for this disk and in total; both
  // become 3 while the directory holds 2.
  more[end + 8] = more[end + 10] = 3;
  EXPECT_EQ(ZipArchive::open(more).error.text(), "not a valid ZIP archive");
  std::string wide = zip;
  // Offset 15 is the high byte of the little-endian central directory size at offset 12, so the
  // size now reaches far past the end record.
  wide[end + 15] = 0x7F;
  EXPECT_EQ(ZipArchive::open(wide).error.text(), "not a valid ZIP archive");
}

TEST(ZipTest, ReadStopsAtTheLimitWithoutAllocatingMore) {
  // A bomb: 34 MiB of zeros declared as 1 KiB, read with the payload's largest limit.
  std::string zeros(34u << 20, '\0');
  std::string zip = buildZip({{"bomb", zeros, 8, 1024}});
  // Releases the source buffer, so only the read allocates a large block.
  zeros = std::string();
  auto archive = ZipArchive::open(zip);
  ASSERT_TRUE(archive.ok());
  const ZipEntry& e = archive.value.entries()[0];
  auto data = archive.value.openEntry(e);
  ASSERT_TRUE(data.ok());
  // 32 MiB plus one: the largest entry size plus the byte that shows an entry is oversized.
  const size_t limit = 33554433;
  auto r = ZipArchive::readEntry(e, data.value, limit);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.size(), limit);
  // Capacity within the limit shows the reader never reserved the full inflated 34 MiB.
  EXPECT_LE(r.value.capacity(), limit);
  // The payload reader stops one byte past the declaration.
  auto small = ZipArchive::readEntry(e, data.value, 1025);
  // 1025 is the 1024-byte declaration plus one, the byte that reveals more data than declared.
  EXPECT_EQ(small.value.size(), 1025u);
  EXPECT_LE(small.value.capacity(), 1025u);
}

TEST(ZipTest, DamagedDeflateData) {
  std::string text(5000, 'q');
  // Index times 7919 mod 26 picks each letter; i = 1 gives 15, so 'p' follows 'a'.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + (i * 7919) % 26);
  std::string zip = buildZip({{"t", text}});
  auto archive = ZipArchive::open(zip);
  ASSERT_TRUE(archive.ok());
  const ZipEntry& e = archive.value.entries()[0];
  std::string_view data = archive.value.openEntry(e).value;
  // Half of the compressed stream ends before the data does.
  EXPECT_EQ(ZipArchive::readEntry(e, data.substr(0, data.size() / 2), 10000).error.text(),
            "unexpected end of ZIP entry t");
  std::string broken(data);
  broken[0] = static_cast<char>(0xFF);  // block type 3 does not exist
  EXPECT_EQ(ZipArchive::readEntry(e, broken, 10000).error.text(), "damaged compressed data in ZIP entry t");
}

}  // namespace
}  // namespace sky::setup
