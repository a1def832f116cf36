#include "platform/security_win.h"

#include <cstring>
#include <string>
#include <vector>

namespace sky::platform {
namespace {

using OpenProcessTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using GetTokenInformationFn = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);

// The SID of the user running the program, as bytes. advapi32 is loaded by its full path in the
// system folder, like every system library but kernel32.
std::vector<unsigned char> currentUserSid() {
  wchar_t folder[MAX_PATH];
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring dll = std::wstring(folder, n) + L"\\advapi32.dll";
  HMODULE advapi = LoadLibraryExW(dll.c_str(), nullptr, 0);
  if (!advapi) return {};
  auto openToken = reinterpret_cast<OpenProcessTokenFn>(
      reinterpret_cast<void*>(GetProcAddress(advapi, "OpenProcessToken")));
  auto tokenInfo = reinterpret_cast<GetTokenInformationFn>(
      reinterpret_cast<void*>(GetProcAddress(advapi, "GetTokenInformation")));
  std::vector<unsigned char> sid;
  HANDLE token = nullptr;
  if (openToken && tokenInfo && openToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    tokenInfo(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size != 0 && tokenInfo(token, TokenUser, buffer.data(), size, &size)) {
      const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
      const auto* s = static_cast<const unsigned char*>(user->User.Sid);
      size_t length = 8 + 4 * size_t{s[1]};  // revision, count, authority, sub-authorities
      sid.assign(s, s + length);
    }
    CloseHandle(token);
  }
  FreeLibrary(advapi);
  return sid;
}

// An absolute security descriptor and its access list, built by hand from the structures.
struct OwnerOnly {
  SECURITY_DESCRIPTOR descriptor{};
  std::vector<DWORD> acl;  // DWORD-aligned storage for ACL + one ACCESS_ALLOWED_ACE
  bool ready = false;

  OwnerOnly() {
    std::vector<unsigned char> sid = currentUserSid();
    if (sid.empty()) return;
    const size_t aceSize = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sid.size();
    const size_t aclSize = sizeof(ACL) + aceSize;
    acl.assign((aclSize + 3) / 4, 0);
    auto* list = reinterpret_cast<ACL*>(acl.data());
    list->AclRevision = ACL_REVISION;
    list->AclSize = static_cast<WORD>(aclSize);
    list->AceCount = 1;
    auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(list + 1);
    ace->Header.AceType = ACCESS_ALLOWED_ACE_TYPE;
    ace->Header.AceFlags = 0;
    ace->Header.AceSize = static_cast<WORD>(aceSize);
    ace->Mask = FILE_ALL_ACCESS;
    std::memcpy(&ace->SidStart, sid.data(), sid.size());
    descriptor.Revision = SECURITY_DESCRIPTOR_REVISION;
    descriptor.Control = SE_DACL_PRESENT | SE_DACL_PROTECTED;
    descriptor.Dacl = list;
    ready = true;
  }
};

}  // namespace

PSECURITY_DESCRIPTOR ownerOnlySecurity() {
  static OwnerOnly owner;
  return owner.ready ? &owner.descriptor : nullptr;
}

}  // namespace sky::platform
