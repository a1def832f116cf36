// Holding a file for deletion on Windows: opened without sharing, so no other program can open it
// while it is held, and one held while another program has it open fails with a sharing
// violation. The read-only attribute and the deletion mark are set through the handle; Windows
// deletes a marked file when its last handle is closed.
#include <windows.h>

#include <algorithm>

#include "platform/fault.h"
#include "platform/held_file.h"
#include "platform/system_error.h"
#include "platform/wide_text_win.h"

namespace sky::platform {
namespace {

HANDLE toHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

HeldFile HeldFile::open(const std::string& path, Error& error, Refusal& refusal) {
  HeldFile held;
  error = injectedFailure(FileOp::hold);
  refusal = error ? Refusal::inUse : Refusal::none;
  if (error) return held;
  // No sharing at all; the link itself, never what it points to.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  BY_HANDLE_FILE_INFORMATION fi{};
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &fi)) {
    DWORD code = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    error = osError("open", path, code);
    refusal = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ? Refusal::inUse : Refusal::other;
    return held;
  }
  held.handle_ = reinterpret_cast<intptr_t>(h);
  held.path_ = path;
  const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  held.regular_ = GetFileType(h) == FILE_TYPE_DISK && (fi.dwFileAttributes & notRegular) == 0;
  held.readOnly_ = (fi.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return held;
}

Result<size_t> HeldFile::read(char* buffer, size_t n) {
  if (Error e = injectedFailure(FileOp::read)) return e;
  DWORD got = 0;
  if (!ReadFile(toHandle(handle_), buffer, static_cast<DWORD>(std::min<size_t>(n, 1u << 30)), &got, nullptr)) {
    return osError("read", path_, GetLastError());
  }
  return static_cast<size_t>(got);
}

Error HeldFile::setReadOnly(bool on) {
  if (Error e = injectedFailure(FileOp::attributes)) return e;
  BY_HANDLE_FILE_INFORMATION fi{};
  if (!GetFileInformationByHandle(toHandle(handle_), &fi)) return osError("attributes", path_, GetLastError());
  FILE_BASIC_INFO basic{};  // times of zero stay as they are
  basic.FileAttributes = on ? fi.dwFileAttributes | FILE_ATTRIBUTE_READONLY : fi.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(toHandle(handle_), FileBasicInfo, &basic, sizeof basic)) {
    return osError("attributes", path_, GetLastError());
  }
  readOnly_ = on;
  return {};
}

Error HeldFile::markForDeletion(bool on) {
  if (Error e = injectedFailure(FileOp::dispose)) return e;
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = on ? TRUE : FALSE;
  if (!SetFileInformationByHandle(toHandle(handle_), FileDispositionInfo, &disposition, sizeof disposition)) {
    return osError("remove", path_, GetLastError());
  }
  marked_ = on;
  return {};
}

Error HeldFile::close() {
  if (handle_ == -1) return {};
  HANDLE h = toHandle(handle_);
  handle_ = -1;
  marked_ = false;
  if (!CloseHandle(h)) return osError("remove", path_, GetLastError());
  return {};
}

}  // namespace sky::platform
