#include "platform/security_win.h"

#include <cstring>
#include <exception>
#include <vector>

#include "platform/handle_win.h"
#include "platform/sysdll_win.h"

namespace sky::platform {
namespace {

#define SKY_ADVAPI32(X) X(OpenProcessToken) X(GetTokenInformation)
SKY_SYSTEM_FUNCTIONS(Advapi32, SKY_ADVAPI32)

// The SID of the user running the program, as bytes; empty when it cannot be found out (advapi32
// or its functions missing, the token unreadable).
std::vector<unsigned char> currentUserSid() {
  Advapi32 advapi;
  try {
    advapi = Advapi32::bindFrom(Binder(L"advapi32.dll"));  // once: the descriptor below is built once per process
  } catch (const std::exception&) {
    return {};
  }
  HANDLE raw = nullptr;
  if (!advapi.OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  KernelHandle token(raw);
  DWORD size = 0;
  advapi.GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!advapi.GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  const auto* s = static_cast<const unsigned char*>(user->User.Sid);
  size_t length = 8 + 4 * size_t{s[1]};  // revision, count, authority, sub-authorities
  return std::vector<unsigned char>(s, s + length);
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
