// Files on Windows. Paths arrive as UTF-8 and go to the wide-character calls as UTF-16.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/fault.h"
#include "platform/handle_win.h"
#include "platform/file.h"
#include "platform/security_win.h"
#include "platform/system_error.h"
#include "platform/wide_text_win.h"

namespace sky::platform {
namespace {

HANDLE toHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

int64_t unixNs(FILETIME t) {
  // FILETIME counts 100 ns steps since 1601-01-01.
  uint64_t ticks = (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
  // The result is in nanoseconds, each tick being 100 ns. A time earlier than the subtracted
  // offset comes out negative.
  return (static_cast<int64_t>(ticks) - 116444736000000000LL) * 100;
}

// A reparse point that stands for another name (symbolic link, junction) is a link; others (cloud
// placeholders, deduplicated files) are the files themselves.
bool isNameSurrogate(HANDLE h, DWORD attributes) {
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  // When the tag cannot be read, the reparse point is treated as a link, so it is never reported
  // as a regular file.
  if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsReparseTagNameSurrogate(tag.ReparseTag) != 0;
}

Result<FileInfo> infoOfHandle(HANDLE h, std::string_view path) {
  Result<FileInfo> result;
  // GetFileType returns FILE_TYPE_UNKNOWN both for a real failure and for an unknown kind of
  // handle. Clearing the last error first lets only a real failure become an error.
  SetLastError(0);
  DWORD type = GetFileType(h);
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != 0) {
    return osError("stat", path, GetLastError());
  }
  if (type != FILE_TYPE_DISK) return result;  // a pipe, console or other device
  BY_HANDLE_FILE_INFORMATION fi;
  if (!GetFileInformationByHandle(h, &fi)) {
    return osError("stat", path, GetLastError());
  }
  result.value.directory = (fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  result.value.link = isNameSurrogate(h, fi.dwFileAttributes);
  // A file is regular only if it is not a folder, a link or a device.
  result.value.regular = !result.value.directory && !result.value.link &&
                         !(fi.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
  // The two 32-bit halves are joined: a high part of 1 and a low part of 5 give 4294967301.
  result.value.size = static_cast<int64_t>((uint64_t{fi.nFileSizeHigh} << 32) | fi.nFileSizeLow);
  result.value.mtimeNs = unixNs(fi.ftLastWriteTime);
  return result;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the name itself, a link included, to look at it.
HANDLE openForInfo(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool notFound(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of the part of a path that names a drive or share and cannot be created.
size_t rootLength(const std::wstring& p) {
  size_t i = 0;
  if (p.rfind(L"\\\\?\\", 0) == 0) {
    i = 4;
    // "\\?\C:\x" gives 7, covering "\\?\C:\". Any other "\\?\" path gives 4.
    if (p.compare(4, 4, L"UNC\\") != 0) return p.size() >= 7 && p[5] == L':' ? 7 : 4;
    i = 8;  // \\?\UNC\server\share\ follows
  } else if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
    i = 2;  // \\server\share\ follows
  } else {
    if (p.size() >= 2 && p[1] == L':') i = 2;
    while (i < p.size() && isSeparator(p[i])) ++i;
    return i;
  }
  // For "\\server\share\dir" this skips the server and share names with the separators after each,
  // returning the index where "dir" starts.
  for (int part = 0; part < 2 && i < p.size(); ++part) {  // server, share
    while (i < p.size() && !isSeparator(p[i])) ++i;
    while (i < p.size() && isSeparator(p[i])) ++i;
  }
  return i;
}

bool isDirectory(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// INVALID_HANDLE_VALUE is the handle value -1, so failed opens and closed files share this one
// sentinel.
bool File::isOpen() const { return handle_ != -1; }

Result<File> File::openRead(const std::string& path) {
  if (Error e = injectedFailure(FileOp::open)) return e;
  Result<File> result;
  std::wstring w = wide(path);
  // Sharing everything lets a logger keep appending to the file while it is read. Folders open
  // with backup semantics; links are opened themselves, so that info() can refuse them.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN;
  HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    return osError("open", path, GetLastError());
  }
  BY_HANDLE_FILE_INFORMATION first;
  // This is true only for a disk file whose reparse point does not stand for another name. A link
  // therefore keeps its own handle, and info() reports it as a link.
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &first) &&
      (first.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      !isNameSurrogate(h, first.dwFileAttributes)) {
    // Other reparse points (cloud placeholders and the like) give their content only when opened
    // normally. The second handle must be the same file, or the name changed in between.
    HANDLE normal = CreateFileW(w.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    // The error code is taken straight after the open, before any later call can replace it.
    DWORD code = GetLastError();
    BY_HANDLE_FILE_INFORMATION second;
    // The same volume serial number and file index mean that both handles refer to the same file.
    bool same = normal != INVALID_HANDLE_VALUE && GetFileInformationByHandle(normal, &second) &&
                second.dwVolumeSerialNumber == first.dwVolumeSerialNumber &&
                second.nFileIndexHigh == first.nFileIndexHigh &&
                second.nFileIndexLow == first.nFileIndexLow;
    CloseHandle(h);
    if (!same) {
      if (normal != INVALID_HANDLE_VALUE) CloseHandle(normal);
      // If the second open failed, its own code is reported. If it opened a different file, the
      // error reads as "not found".
      return osError("open", path, normal == INVALID_HANDLE_VALUE ? code : ERROR_FILE_NOT_FOUND);
    }
    h = normal;
  }
  result.value.handle_ = reinterpret_cast<intptr_t>(h);
  result.value.path_ = path;
  return result;
}

Result<File> File::createNew(const std::string& path) {
  if (Error e = injectedFailure(FileOp::create)) return e;
  Result<File> result;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, ownerOnlySecurity(), FALSE};
  // CREATE_NEW fails when the name already exists. Other programs may read the file while it is
  // being written but may not write to it, and FALSE keeps the handle from passing to child
  // processes.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &attributes, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    return osError("create", path, GetLastError());
  }
  result.value.handle_ = reinterpret_cast<intptr_t>(h);
  result.value.path_ = path;
  return result;
}

Result<FileInfo> File::info() const {
  if (Error e = injectedFailure(FileOp::info)) return e;
  return infoOfHandle(toHandle(handle_), path_);
}

Result<size_t> File::read(char* buffer, size_t n) {
  if (Error e = injectedFailure(FileOp::read)) return e;
  Result<size_t> result;
  DWORD got = 0;
  // ReadFile takes a DWORD count, so each call reads at most 1 GiB. A request for 3 GiB returns at
  // most 1 GiB, and the caller reads again for the rest.
  DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
  if (!ReadFile(toHandle(handle_), buffer, want, &got, nullptr)) {
    DWORD code = GetLastError();
    if (code != ERROR_BROKEN_PIPE) {  // a pipe whose writer is gone has simply ended
      return osError("read", path_, code);
    }
  }
  // After a broken pipe, `got` is the count the failed call reported, and the caller sees the end.
  result.value = got;
  return result;
}

Error File::writeAll(std::string_view data) {
  if (Error e = injectedFailure(FileOp::write)) return e;
  while (!data.empty()) {
    DWORD put = 0;
    // Data larger than 1 GiB goes out in pieces of at most 1 GiB, each advanced by the count
    // actually written.
    DWORD want = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    if (!WriteFile(toHandle(handle_), data.data(), want, &put, nullptr)) {
      return osError("write", path_, GetLastError());
    }
    data.remove_prefix(put);
  }
  return {};
}

Error File::flush() {
  if (Error e = injectedFailure(FileOp::flush)) return e;
  if (!FlushFileBuffers(toHandle(handle_))) return osError("flush", path_, GetLastError());
  return {};
}

Error File::close() {
  if (handle_ == -1) return {};
  Error injected = injectedFailure(FileOp::close);
  HANDLE h = toHandle(handle_);
  // The handle is cleared before CloseHandle, so a repeated close() does nothing, and an injected
  // failure still closes the real handle.
  handle_ = -1;
  BOOL ok = CloseHandle(h);
  if (injected) return injected;
  if (!ok) return osError("close", path_, GetLastError());
  return {};
}

Error removeFile(const std::string& path) {
  if (Error e = injectedFailure(FileOp::remove)) return e;
  if (!DeleteFileW(wide(path).c_str())) return osError("remove", path, GetLastError());
  return {};
}

Error renameFile(const std::string& from, const std::string& to) {
  if (Error e = injectedFailure(FileOp::rename)) return e;
  // Without MOVEFILE_REPLACE_EXISTING an existing target is an error (ERROR_ALREADY_EXISTS).
  if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), 0)) {
    return osError("rename", from + " to " + to, GetLastError());
  }
  return {};
}

Result<FileInfo> pathInfo(const std::string& path) {
  if (Error e = injectedFailure(FileOp::pathInfo)) return e;
  Result<FileInfo> result;
  FileHandle h(openForInfo(wide(path)));  // owned: what follows may run out of memory
  if (!h) {
    DWORD code = GetLastError();
    // A missing file or a missing folder on the way gives exists = false rather than an error.
    if (notFound(code)) {
      result.value.exists = false;
      return result;
    }
    return osError("stat", path, code);
  }
  return infoOfHandle(h.get(), path);
}

Result<std::string> resolveLinks(const std::string& path) {
  if (Error e = injectedFailure(FileOp::resolve)) return e;
  Result<std::string> result;
  // Owned: the buffers below may run out of memory while the handle is open.
  FileHandle h(CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h) {
    return osError("resolve", path, GetLastError());
  }
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  // When the buffer is too small, the call returns the size it needs, counting the terminator. The
  // retry allocates one more character than that.
  if (n >= buffer.size()) {  // too small: n is the size needed
    buffer.resize(n + 1);
    n = GetFinalPathNameByHandleW(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  // The code is read before the handle is closed, because closing it could change the last error.
  DWORD code = GetLastError();
  h = FileHandle();
  // Zero means failure, and a second result that is still too large means the target's name grew
  // between the two calls.
  if (n == 0 || n >= buffer.size()) {
    return osError("resolve", path, code);
  }
  buffer.resize(n);
  // "\\?\C:\x" becomes "C:\x" and "\\?\UNC\server\share" becomes "\\server\share".
  if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    // Erasing the six characters "?\UNC\" after the leading two backslashes turns "\\?\UNC\server"
    // into "\\server".
    buffer.erase(2, 6);
  } else if (buffer.rfind(L"\\\\?\\", 0) == 0 && buffer.size() >= 6 && buffer[5] == L':') {
    // Only the drive-letter form loses its prefix. Other "\\?\" names stay as they are.
    buffer.erase(0, 4);
  }
  result.value = narrow(buffer);
  return result;
}

Error createDirectory(const std::string& path) {
  if (Error e = injectedFailure(FileOp::mkdir)) return e;
  if (!CreateDirectoryW(wide(path).c_str(), nullptr)) return osError("mkdir", path, GetLastError());
  return {};
}

Error createDirectories(const std::string& path) {
  if (Error e = injectedFailure(FileOp::mkdir)) return e;
  std::wstring w = wide(path);
  // Creation starts after the root, so for "C:\a\b" the prefixes made are "C:\a" and then
  // "C:\a\b". A path that is only a root makes nothing.
  for (size_t i = rootLength(w) + 1; i <= w.size(); ++i) {
    if (i < w.size() && !isSeparator(w[i])) continue;
    if (isSeparator(w[i - 1])) continue;
    std::wstring part = w.substr(0, i);
    if (CreateDirectoryW(part.c_str(), nullptr)) continue;
    DWORD code = GetLastError();
    // An existing name is accepted only if it is a folder. Anything else there stops the walk with
    // the prefix named in the error.
    if (code == ERROR_ALREADY_EXISTS && isDirectory(part)) continue;
    return osError("mkdir", narrow(part), code);
  }
  return {};
}

Result<std::vector<std::string>> listDirectory(const std::string& path) {
  if (Error e = injectedFailure(FileOp::list)) return e;
  Result<std::vector<std::string>> result;
  std::wstring pattern = wide(path);
  // "C:\x" becomes the pattern "C:\x\*", and "C:\x\" becomes "C:\x\*".
  if (pattern.empty() || !isSeparator(pattern.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  FindHandle find(FindFirstFileW(pattern.c_str(), &data));  // owned: the names may run out of memory
  if (!find) {
    return osError("list", path, GetLastError());
  }
  do {
    std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    result.value.push_back(narrow(name));
  } while (FindNextFileW(find.get(), &data));
  DWORD code = GetLastError();
  // The loop ends whenever FindNextFileW fails. Only ERROR_NO_MORE_FILES is the normal end, and
  // any other code discards the names gathered.
  if (code != ERROR_NO_MORE_FILES) return osError("list", path, code);
  return result;
}

Error removeTree(const std::string& path) {
  if (Error e = injectedFailure(FileOp::removeTree)) return e;
  std::wstring w = wide(path);
  DWORD a = GetFileAttributesW(w.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    DWORD code = GetLastError();
    // A path that is already missing counts as removed.
    return notFound(code) ? Error() : osError("remove", path, code);
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) {
    // A junction or folder link is removed itself; what it points to stays.
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
      auto names = listDirectory(path);
      if (!names.ok()) return names.error;
      for (const std::string& name : names.value) {
        if (Error e = removeTree(joinPath(path, name))) return e;
      }
    }
    if (!RemoveDirectoryW(w.c_str())) return osError("remove", path, GetLastError());
    return {};
  }
  // Files and file links alike are deleted here, a link without what it points to.
  if (!DeleteFileW(w.c_str())) return osError("remove", path, GetLastError());
  return {};
}

Result<std::string> tempDirectory() {
  if (Error e = injectedFailure(FileOp::temp)) return e;
  Result<std::string> result;
  wchar_t buffer[MAX_PATH + 2];
  DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
  // On success the count excludes the terminator and fits the buffer. A larger count is the size
  // the call needed, reported as an overflow.
  if (n == 0 || n > MAX_PATH + 1) {
    return osError("temp", "folder", n == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW);
  }
  std::wstring w(buffer, n);
  while (w.size() > 3 && isSeparator(w.back())) w.pop_back();  // "C:\" keeps its separator
  result.value = narrow(w);
  return result;
}

}  // namespace sky::platform
