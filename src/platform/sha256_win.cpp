// SHA-256 through Windows CNG. bcrypt.dll is loaded at run time by its full path in the system
// folder (never from the search path), and every handle has an owner that releases it.
#include <windows.h>
#include <bcrypt.h>

#include <string>

#include "platform/sha256.h"

namespace sky {

namespace {

Error unavailable(const std::string& why) { return Error::of("SHA-256 is not available: " + why); }

std::string hexStatus(unsigned long status) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(status >> shift) & 0xF];
  return out;
}

class Library {
 public:
  explicit Library(HMODULE h) : h_(h) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (h_) FreeLibrary(h_);
  }
  HMODULE get() const { return h_; }

  template <class Fn>
  bool bind(Fn& fn, const char* name) const {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h_, name)));
    return fn != nullptr;
  }

 private:
  HMODULE h_;
};

Library loadSystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return Library(nullptr);
  std::wstring path(folder, n);
  path += L'\\';
  path += name;
  return Library(LoadLibraryExW(path.c_str(), nullptr, 0));
}

struct Cng {
  decltype(&BCryptOpenAlgorithmProvider) openAlgorithm = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) closeAlgorithm = nullptr;
  decltype(&BCryptCreateHash) createHash = nullptr;
  decltype(&BCryptHashData) hashData = nullptr;
  decltype(&BCryptFinishHash) finishHash = nullptr;
  decltype(&BCryptDestroyHash) destroyHash = nullptr;

  bool bind(const Library& lib) {
    return lib.bind(openAlgorithm, "BCryptOpenAlgorithmProvider") &&
           lib.bind(closeAlgorithm, "BCryptCloseAlgorithmProvider") &&
           lib.bind(createHash, "BCryptCreateHash") && lib.bind(hashData, "BCryptHashData") &&
           lib.bind(finishHash, "BCryptFinishHash") && lib.bind(destroyHash, "BCryptDestroyHash");
  }
};

class Algorithm {
 public:
  explicit Algorithm(const Cng& cng) : cng_(cng) {}
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  ~Algorithm() {
    if (h_) cng_.closeAlgorithm(h_, 0);
  }
  BCRYPT_ALG_HANDLE* out() { return &h_; }
  BCRYPT_ALG_HANDLE get() const { return h_; }

 private:
  const Cng& cng_;
  BCRYPT_ALG_HANDLE h_ = nullptr;
};

class Hash {
 public:
  explicit Hash(const Cng& cng) : cng_(cng) {}
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  ~Hash() {
    if (h_) cng_.destroyHash(h_);
  }
  BCRYPT_HASH_HANDLE* out() { return &h_; }
  BCRYPT_HASH_HANDLE get() const { return h_; }

 private:
  const Cng& cng_;
  BCRYPT_HASH_HANDLE h_ = nullptr;
};

}  // namespace

Result<sha256Digest> sha256(std::string_view bytes) {
  Library lib = loadSystemLibrary(L"bcrypt.dll");
  if (!lib.get()) {
    return unavailable("bcrypt.dll could not be loaded (error " + std::to_string(GetLastError()) + ")");
  }
  Cng cng;
  if (!cng.bind(lib)) return unavailable("bcrypt.dll lacks the hash functions");

  // The owners are declared after `lib` so that they are released before the library is freed.
  Algorithm algorithm(cng);
  NTSTATUS status = cng.openAlgorithm(algorithm.out(), BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  if (!BCRYPT_SUCCESS(status)) return unavailable("status " + hexStatus(status));
  Hash hash(cng);
  status = cng.createHash(algorithm.get(), hash.out(), nullptr, 0, nullptr, 0, 0);
  // ULONG bounds one call; longer input is fed in pieces.
  constexpr size_t kPiece = 0x40000000;
  while (BCRYPT_SUCCESS(status) && !bytes.empty()) {
    size_t n = bytes.size() < kPiece ? bytes.size() : kPiece;
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
    status = cng.hashData(hash.get(), data, static_cast<ULONG>(n), 0);
    bytes.remove_prefix(n);
  }
  sha256Digest digest{};
  if (BCRYPT_SUCCESS(status)) {
    status = cng.finishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
  }
  if (!BCRYPT_SUCCESS(status)) {
    return Error::of("SHA-256 computation failed (status " + hexStatus(status) + ")");
  }
  return digest;
}

}  // namespace sky
