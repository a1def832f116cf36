// Who may use a file the program creates on Windows: the user alone (and the system account, which
// Wine adds to every file it describes).
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/utf16.h"
#include "platform/file.h"
#include "temp_dir.h"

namespace sky::platform {
namespace {

// Returns the SID of the account running the test, or an empty vector when the process token
// cannot be opened or queried. A SID that does not fit the 512-byte buffer also makes the query
// fail and gives an empty vector.
std::vector<BYTE> currentUser() {
  HANDLE token = nullptr;
  std::vector<BYTE> buffer(512);
  DWORD size = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  BOOL ok = GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size);
  // The token is closed before the result is checked, so the handle is released on both paths.
  CloseHandle(token);
  if (!ok) return {};
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  // The SID points into buffer, which dies on return, so its GetLengthSid bytes are copied out.
  return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

// The SIDs that the file's access list allows anything.
std::vector<std::vector<BYTE>> allowed(const std::string& path) {
  std::u16string u = toUtf16(path);
  std::wstring w(u.begin(), u.end());
  // The descriptor is read into a fixed 8192-byte buffer. A larger one makes GetFileSecurityW fail
  // and the test reports it, without retrying with need.
  std::vector<BYTE> sd(8192);
  DWORD need = 0;
  std::vector<std::vector<BYTE>> out;
  if (!GetFileSecurityW(w.c_str(), DACL_SECURITY_INFORMATION, sd.data(), static_cast<DWORD>(sd.size()),
                        &need)) {
    ADD_FAILURE() << "GetFileSecurityW " << GetLastError();
    return out;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL acl = nullptr;
  if (!GetSecurityDescriptorDacl(sd.data(), &present, &acl, &defaulted) || !present || !acl) {
    ADD_FAILURE() << "no access list";
    return out;
  }
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(acl, i, &entry)) continue;
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    // Only allow entries are kept, because a deny entry cannot widen who may use the file.
    if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    PSID sid = &ace->SidStart;
    out.emplace_back(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
  }
  return out;
}

TEST(FileSecurity, NewFilesAreForTheOwnerOnly) {
  sky::testing::TempDir dir;
  std::string path = dir.file("private.json");
  ASSERT_FALSE(sky::testing::writeNewFile(path, "{}"));
  std::vector<BYTE> user = currentUser();
  ASSERT_FALSE(user.empty());
  const std::vector<BYTE> system = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};  // S-1-5-18
  auto sids = allowed(path);
  ASSERT_FALSE(sids.empty());
  bool userAllowed = false;
  for (const auto& sid : sids) {
    // This flag is tracked separately because a list holding only system entries would pass every
    // per-entry check.
    userAllowed = userAllowed || sid == user;
    EXPECT_TRUE(sid == user || sid == system) << "someone else may use the file";
  }
  EXPECT_TRUE(userAllowed);
}

}  // namespace
}  // namespace sky::platform
#endif
