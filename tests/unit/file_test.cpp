/*
 * Exercises platform/file.h: the File handle (create, open, read, write, flush, close, move), path
 * queries and changes (pathInfo, rename, remove, folders, link resolution, joinPath, temp folder),
 * and the failure seam of platform/fault.h. Each test works inside a TempDir, writes fixtures with
 * writeNewFile and checks content with readWholeFile. Errors are checked by expectSystemError,
 * which fixes the "<operation> <path>: <reason>" form and accepts any of the per-platform reason
 * texts below. Calls that return a value give ok(), value and error. Calls that return only an
 * Error test true on failure, so success is asserted with EXPECT_FALSE.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/file.h"
#include "temp_dir.h"

namespace sky::platform {
namespace {

using sky::testing::readWholeFile;
using sky::testing::TempDir;
using sky::testing::testData;
using sky::testing::writeNewFile;

// `error` is "<operation> <path>: " followed by one of the system's wordings of the reason.
void expectSystemError(const Error& error, const std::string& front,
                       const std::vector<std::string_view>& reasons) {
  // ASSERT returns only from this helper. A successful operation therefore stops these checks, and
  // the calling test goes on.
  ASSERT_TRUE(error);
  const std::string& text = error.text();
  // The operation and path must be followed by exactly ": ", and the rest must equal one listed
  // reason, so any trailing text fails.
  ASSERT_EQ(text.substr(0, front.size() + 2), front + ": ") << text;
  std::string_view reason = std::string_view(text).substr(front.size() + 2);
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), reason), reasons.end()) << text;
}

// How each system words the reasons, Windows in Wine's words too.
#ifdef _WIN32
const std::vector<std::string_view> kNoFile = {
    "The system cannot find the file specified.", "File not found."};
// Windows lists each reason twice, once in the system's wording and once in Wine's.
const std::vector<std::string_view> kNoPath = {
    "The system cannot find the path specified.", "Path not found."};
const std::vector<std::string_view> kFileExists = {"The file exists.", "File exists."};
const std::vector<std::string_view> kAlreadyExists = {
    "Cannot create a file when that file already exists.", "File already exists."};
#else
const std::vector<std::string_view> kNoFile = {"No such file or directory"};
// On POSIX a missing file and a missing folder give the same errno text, so the two lists share
// one wording. The same holds for the two exists lists.
const std::vector<std::string_view> kNoPath = kNoFile;
const std::vector<std::string_view> kFileExists = {"File exists"};
const std::vector<std::string_view> kAlreadyExists = kFileExists;
#endif

TEST(File, CreateWriteFlushAndReadBack) {
  TempDir dir;
  std::string path = dir.file("a.bin");
  // The length is given because the literal holds a NUL, where the char-pointer constructor would
  // stop. CR LF and the 0xFF byte check that the bytes are written untranslated.
  std::string bytes("line\r\n\0\xFF end", 12);
  auto file = File::createNew(path);
  ASSERT_TRUE(file.ok()) << file.error.text();
  EXPECT_TRUE(file.value.isOpen());
  EXPECT_FALSE(file.value.writeAll(bytes));
  EXPECT_FALSE(file.value.flush());
  EXPECT_FALSE(file.value.close());
  EXPECT_FALSE(file.value.isOpen());
  EXPECT_FALSE(file.value.close());  // a second close is harmless

  auto info = pathInfo(path);
  ASSERT_TRUE(info.ok()) << info.error.text();
  EXPECT_TRUE(info.value.exists);
  EXPECT_TRUE(info.value.regular);
  EXPECT_FALSE(info.value.directory);
  EXPECT_FALSE(info.value.link);
  EXPECT_EQ(info.value.size, 12);
  EXPECT_GT(info.value.mtimeNs, int64_t{1600000000} * 1000000000);  // after 2020

  auto opened = File::openRead(path);
  ASSERT_TRUE(opened.ok()) << opened.error.text();
  auto openInfo = opened.value.info();
  ASSERT_TRUE(openInfo.ok()) << openInfo.error.text();
  EXPECT_TRUE(openInfo.value.regular);
  EXPECT_EQ(openInfo.value.size, 12);
  // The open handle's info must agree with the path query on the same file.
  EXPECT_EQ(openInfo.value.mtimeNs, info.value.mtimeNs);
  EXPECT_EQ(readWholeFile(path), bytes);
}

TEST(File, MoveTransfersTheHandle) {
  TempDir dir;
  ASSERT_FALSE(writeNewFile(dir.file("m.txt"), "moved"));
  auto opened = File::openRead(dir.file("m.txt"));
  ASSERT_TRUE(opened.ok());
  // Both move construction and move assignment must leave the source closed. b starts as a
  // default, closed File.
  File a = std::move(opened.value);
  EXPECT_FALSE(opened.value.isOpen());
  File b;
  b = std::move(a);
  EXPECT_FALSE(a.isOpen());
  ASSERT_TRUE(b.isOpen());
  char buffer[16];
  // "moved" is 5 bytes, so one read into the 16-byte buffer returns all of it.
  auto n = b.read(buffer, sizeof buffer);
  ASSERT_TRUE(n.ok()) << n.error.text();
  EXPECT_EQ(std::string(buffer, n.value), "moved");
}

TEST(File, CreateNewNeverTouchesAnExistingFile) {
  TempDir dir;
  std::string path = dir.file("keep.txt");
  ASSERT_FALSE(writeNewFile(path, "original"));
  auto again = File::createNew(path);
  // A refused create must also leave value closed and the existing contents unchanged.
  ASSERT_FALSE(again.ok());
  EXPECT_FALSE(again.value.isOpen());
  expectSystemError(again.error, "create " + path, kFileExists);
  EXPECT_EQ(readWholeFile(path), "original");
}

TEST(File, ErrorsNameTheOperationAndPath) {
  TempDir dir;
  std::string missing = dir.file("missing.txt");
  auto opened = File::openRead(missing);
  ASSERT_FALSE(opened.ok());
  expectSystemError(opened.error, "open " + missing, kNoFile);
  expectSystemError(removeFile(missing), "remove " + missing, kNoFile);
  std::string target = dir.file("t.txt");
  // The rename error names both paths, joined by " to ".
  expectSystemError(renameFile(missing, target), "rename " + missing + " to " + target, kNoFile);
  expectSystemError(resolveLinks(missing).error, "resolve " + missing, kNoFile);
  // Listing a missing folder reports a missing path on Windows, not a missing file, hence kNoPath.
  expectSystemError(listDirectory(missing).error, "list " + missing, kNoPath);
}

TEST(File, NonAsciiNamesWork) {
  TempDir dir;
  // Latin, Cyrillic, CJK and a character outside the Basic Multilingual Plane (a surrogate pair).
  const std::string name = "J\xC3\xB6rg \xD0\x96 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E.adi";
  std::string path = dir.file(name);
  ASSERT_FALSE(writeNewFile(path, "<EOH>")) << path;
  auto listed = listDirectory(dir.path());
  ASSERT_TRUE(listed.ok()) << listed.error.text();
  // The listing gives back the exact UTF-8 name that was written, with no "." or ".." entries.
  EXPECT_EQ(listed.value, std::vector<std::string>{name});
  EXPECT_EQ(readWholeFile(path), "<EOH>");

  std::string renamed = dir.file("\xC3\xA9t\xC3\xA9.adi");
  EXPECT_FALSE(renameFile(path, renamed));
  // A missing path is not an error for pathInfo: it is ok with exists false, as checked for the
  // removed file below.
  EXPECT_FALSE(pathInfo(path).value.exists);
  EXPECT_EQ(readWholeFile(renamed), "<EOH>");
  EXPECT_FALSE(removeFile(renamed));
  auto gone = pathInfo(renamed);
  ASSERT_TRUE(gone.ok()) << gone.error.text();
  EXPECT_FALSE(gone.value.exists);
}

TEST(File, RenameNeverReplaces) {
  TempDir dir;
  std::string from = dir.file("from.txt"), to = dir.file("to.txt");
  ASSERT_FALSE(writeNewFile(from, "new"));
  ASSERT_FALSE(writeNewFile(to, "old"));
  // Rename refuses an existing target, and both files keep their contents.
  expectSystemError(renameFile(from, to), "rename " + from + " to " + to, kAlreadyExists);
  EXPECT_EQ(readWholeFile(from), "new");
  EXPECT_EQ(readWholeFile(to), "old");

  // A whole folder moves in one rename.
  std::string staging = dir.file("staging"), final = dir.file("final");
  ASSERT_FALSE(createDirectory(staging));
  ASSERT_FALSE(writeNewFile(joinPath(staging, "x.txt"), "x"));
  EXPECT_FALSE(renameFile(staging, final));
  EXPECT_EQ(readWholeFile(joinPath(final, "x.txt")), "x");
  EXPECT_FALSE(pathInfo(staging).value.exists);
}

TEST(File, FoldersAreCreatedListedAndRemoved) {
  TempDir dir;
  std::string deep = joinPath(joinPath(dir.file("a"), "b"), "c");
  ASSERT_FALSE(createDirectories(deep));
  EXPECT_FALSE(createDirectories(deep));  // already there
  // A trailing separator on the target is accepted.
  EXPECT_FALSE(createDirectories(deep + pathSeparator()));
  // Unlike createDirectories, createDirectory reports an error when the folder already exists.
  EXPECT_TRUE(createDirectory(deep));     // exists
  ASSERT_FALSE(writeNewFile(joinPath(deep, "f.txt"), "f"));
  // "a/../top.txt" lands in the temp folder itself, which the listing below relies on.
  ASSERT_FALSE(writeNewFile(dir.file("a/../top.txt"), "t"));

  auto info = pathInfo(deep);
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info.value.directory);
  EXPECT_FALSE(info.value.regular);
  EXPECT_FALSE(info.value.link);

  // A file in the way of a folder.
  Error blocked = createDirectories(joinPath(dir.file("top.txt"), "sub"));
  ASSERT_TRUE(blocked);
  // rfind(x, 0) == 0 is a prefix test. The error names the blocking file, the component that
  // failed, not the full target.
  EXPECT_EQ(blocked.text().rfind("mkdir " + dir.file("top.txt"), 0), 0u) << blocked.text();

  auto names = listDirectory(dir.path());
  ASSERT_TRUE(names.ok());
  // The listing order is not assumed, so it is sorted first.
  std::sort(names.value.begin(), names.value.end());
  EXPECT_EQ(names.value, (std::vector<std::string>{"a", "top.txt"}));

  EXPECT_FALSE(removeTree(dir.file("a")));
  EXPECT_FALSE(pathInfo(dir.file("a")).value.exists);
  // removeTree succeeds on a missing path and also removes a plain file.
  EXPECT_FALSE(removeTree(dir.file("a")));  // nothing left to remove
  EXPECT_FALSE(removeTree(dir.file("top.txt")));
  EXPECT_TRUE(listDirectory(dir.path()).value.empty());
}

TEST(File, OpenedFolderIsNotRegular) {
  TempDir dir;
  // Opening a folder for reading succeeds, and its info reports a directory.
  auto opened = File::openRead(dir.path());
  ASSERT_TRUE(opened.ok()) << opened.error.text();
  auto info = opened.value.info();
  ASSERT_TRUE(info.ok()) << info.error.text();
  EXPECT_TRUE(info.value.directory);
  EXPECT_FALSE(info.value.regular);
}

TEST(File, LinksAreSeenThemselves) {
  if (sky::testing::runningUnderWine()) GTEST_SKIP() << "Wine shows Unix links as their targets";
  std::string link = testData("links/link.txt");
  std::string dangling = testData("links/dangling.txt");
  auto linkInfo = pathInfo(link);
  ASSERT_TRUE(linkInfo.ok()) << linkInfo.error.text();
  EXPECT_TRUE(linkInfo.value.exists);
  EXPECT_TRUE(linkInfo.value.link);
  EXPECT_FALSE(linkInfo.value.regular);
  auto danglingInfo = pathInfo(dangling);
  ASSERT_TRUE(danglingInfo.ok()) << danglingInfo.error.text();
  // A dangling link still gives an ok result marked as a link, so pathInfo reports the link itself
  // rather than following it.
  EXPECT_TRUE(danglingInfo.value.link);
}

TEST(File, LinksAreResolved) {
  std::string plain = testData("links/plain.txt");
  std::string link = testData("links/link.txt");
  std::string dangling = testData("links/dangling.txt");
  auto resolvedPlain = resolveLinks(plain);
  ASSERT_TRUE(resolvedPlain.ok()) << resolvedPlain.error.text();
  auto resolvedLink = resolveLinks(link);
  ASSERT_TRUE(resolvedLink.ok()) << resolvedLink.error.text();
  // Resolving the link and its target yields the same path, which ends in links/plain.txt with the
  // native separator.
  EXPECT_EQ(resolvedLink.value, resolvedPlain.value);
  std::string tail = std::string("links") + pathSeparator() + "plain.txt";
  EXPECT_EQ(resolvedPlain.value.substr(resolvedPlain.value.size() - tail.size()), tail);
  EXPECT_FALSE(resolveLinks(dangling).ok());

  // The resolved folder of a fresh folder is itself, absolute.
  TempDir dir;
  auto resolvedDir = resolveLinks(dir.path());
  ASSERT_TRUE(resolvedDir.ok()) << resolvedDir.error.text();
  auto again = resolveLinks(resolvedDir.value);
  ASSERT_TRUE(again.ok());
  // Resolving an already resolved path changes nothing. The absolute form is a drive letter on
  // Windows and a leading slash elsewhere.
  EXPECT_EQ(again.value, resolvedDir.value);
#ifdef _WIN32
  EXPECT_EQ(resolvedDir.value.substr(1, 2), ":\\") << resolvedDir.value;
#else
  EXPECT_EQ(resolvedDir.value[0], '/');
#endif
}

TEST(File, TempDirectoryIsAFolderWithoutTrailingSeparator) {
  auto temp = tempDirectory();
  ASSERT_TRUE(temp.ok()) << temp.error.text();
  ASSERT_FALSE(temp.value.empty());
  EXPECT_NE(temp.value.back(), pathSeparator());
  auto info = pathInfo(temp.value);
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info.value.directory);
}

TEST(File, JoinPathUsesOneSeparator) {
  std::string sep(1, pathSeparator());
  EXPECT_EQ(joinPath("a", "b"), "a" + sep + "b");
  EXPECT_EQ(joinPath("a" + sep, "b"), "a" + sep + "b");
  // An empty first part yields the second part unchanged, with no leading separator.
  EXPECT_EQ(joinPath("", "b"), "b");
}

// failNext(op, n, text) makes the next n calls of op return text verbatim in place of the system's
// reason, and later calls run for real. Queues are kept per operation, so the write and flush
// failures queued together each fire on their own operation. Under FailureScope, with the hook
// from fault_hook.cpp, any failure still queued at the end fails the test.
TEST(FailureSeam, FailsTheNamedOperationTheGivenNumberOfTimes) {
  FailureScope scope;
  TempDir dir;
  std::string from = dir.file("f.txt"), to = dir.file("g.txt");
  ASSERT_FALSE(writeNewFile(from, "data"));

  failNext(FileOp::rename, 2, "disk on fire");
  EXPECT_EQ(renameFile(from, to).text(), "disk on fire");
  EXPECT_EQ(renameFile(from, to).text(), "disk on fire");
  // An injected failure does not perform the operation.
  EXPECT_TRUE(pathInfo(from).value.exists);  // nothing was renamed
  EXPECT_FALSE(renameFile(from, to));
  EXPECT_EQ(readWholeFile(to), "data");

  failNext(FileOp::write, 1, "no space");
  failNext(FileOp::flush, 1, "flush lost");
  auto file = File::createNew(from);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value.writeAll("abc").text(), "no space");
  // The single queued write failure has been used, so this write goes through.
  EXPECT_FALSE(file.value.writeAll("abc"));
  EXPECT_EQ(file.value.flush().text(), "flush lost");
  failNext(FileOp::close, 1, "close lost");
  EXPECT_EQ(file.value.close().text(), "close lost");
  EXPECT_FALSE(file.value.isOpen());  // released all the same
  EXPECT_FALSE(removeFile(from));     // possible only because the handle is gone on Windows

  failNext(FileOp::open, 1, "cannot open");
  auto opened = File::openRead(to);
  EXPECT_EQ(opened.error.text(), "cannot open");
  EXPECT_FALSE(opened.value.isOpen());
  // The failed open left value closed, and the next open runs normally.
  EXPECT_TRUE(File::openRead(to).ok());
}

TEST(FailureSeam, ClearForgetsPendingFailures) {
  TempDir dir;
  failNext(FileOp::remove, 3, "never seen");
  // Without the clear, the three queued remove failures would make removeFile below fail.
  clearFailures();
  ASSERT_FALSE(writeNewFile(dir.file("x"), ""));
  EXPECT_FALSE(removeFile(dir.file("x")));
}

// The hook lambda captures nothing and reaches the test's vector through this pointer.
std::vector<std::string>* reported = nullptr;

TEST(FailureSeam, ScopeReportsFailuresThatNeverFired) {
  std::vector<std::string> seen;
  reported = &seen;
  // The previous hook, which turns unfired failures into test failures, is saved and restored
  // below, so the unfired entries expected here do not fail this test.
  UnfiredHook previous = setUnfiredHook([](const std::vector<std::string>& unfired) { *reported = unfired; });
  TempDir dir;
  {
    FailureScope scope;
    failNext(FileOp::mkdir, 1, "later");
    failNext(FileOp::rename, 2, "twice");
    // Two rename failures were queued and one fired, so one remains. The report shows that count
    // after "x", next to the never-fired mkdir.
    EXPECT_EQ(renameFile(dir.file("a"), dir.file("b")).text(), "twice");
  }
  {
    FailureScope scope;  // every queued failure fired: nothing to report
    failNext(FileOp::remove, 1, "once");
    EXPECT_EQ(removeFile(dir.file("a")).text(), "once");
  }
  setUnfiredHook(previous);
  // seen still holds the first scope's list, which shows that the second scope, with nothing
  // unfired, did not call the hook with an empty list.
  EXPECT_EQ(seen, (std::vector<std::string>{"mkdir x1: later", "rename x1: twice"}));
  EXPECT_EQ(pendingFailures(), std::vector<std::string>{});  // the scope cleared them
  // The mkdir failure that never fired was cleared with its scope, so this call succeeds.
  EXPECT_FALSE(createDirectory(dir.file("d")));
}

}  // namespace
}  // namespace sky::platform
