// The sentences of the directory imports, shared by the desktop commands and SkyrillQuery.
#include <gtest/gtest.h>

#include "directory/bandlist.h"
#include "directory/log_evidence.h"

namespace sky {
namespace {

// The band-list texts keep "duplicate" singular whatever the count, and the question breaks its
// line after the counts.
TEST(DirectoryTexts, BandListQuestionAndSummary) {
  EXPECT_EQ(bandListQuestion(3, "144", 1, 2),
            "Import 3 undated station band claims on 144 MHz?\n1 duplicate, 2 rejected.\n"
            "Confirm the stations are known to support EME on this band. No personal worked credit is created.");
  EXPECT_EQ(bandListSummary(0, 12, 0), "Imported 0 band claims; 12 duplicate; 0 rejected. Save snapshot to retain.");
}

// directoryQuestion is directoryCounts followed by a newline and the import prompt naming the
// file.
TEST(DirectoryTexts, DirectoryQuestionAndResult) {
  EXPECT_EQ(directoryCounts(10, 5), "10 eligible records; 5 excluded.");
  EXPECT_EQ(directoryQuestion(10, 5, "other.adi"),
            "10 eligible records; 5 excluded.\nImport other.adi? No personal worked credit is created.");
  EXPECT_EQ(directoryResult(0, 10, 5), "0 new directory evidence records; 10 duplicates; 5 excluded.");
}

}  // namespace
}  // namespace sky
