// SHA-256 through Windows CNG. bcrypt is bound once by its full path in the system folder and its
// SHA-256 algorithm provider opened once; every hash then needs only a hash object of its own.
#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>
#include <string>

#include "platform/handle_win.h"
#include "platform/sha256.h"
#include "platform/sysdll_win.h"

namespace sky {

namespace {

#define SKY_BCRYPT(X)                                                                              \
  X(BCryptOpenAlgorithmProvider) X(BCryptCloseAlgorithmProvider) X(BCryptCreateHash) X(BCryptHashData) \
  X(BCryptFinishHash) X(BCryptDestroyHash)
SKY_SYSTEM_FUNCTIONS(Bcrypt, SKY_BCRYPT)

const Bcrypt& bcrypt();

struct AlgorithmTraits {
  using type = BCRYPT_ALG_HANDLE;
  static type none() { return nullptr; }
  static void close(type h) { bcrypt().BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashTraits {
  using type = BCRYPT_HASH_HANDLE;
  static type none() { return nullptr; }
  static void close(type h) { bcrypt().BCryptDestroyHash(h); }
};
using AlgorithmHandle = platform::Owned<AlgorithmTraits>;
using HashHandle = platform::Owned<HashTraits>;

std::string hexStatus(unsigned long status) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(status >> shift) & 0xF];
  return out;
}

// Bound on first use; a library or function that is missing raises std::runtime_error.
const Bcrypt& bcrypt() {
  static const Bcrypt b = Bcrypt::bindFrom(platform::Binder(L"bcrypt.dll"));
  return b;
}

// The SHA-256 provider, opened once for the life of the process (a provider handle may be shared
// by threads that each create their own hash objects), or why it cannot be used.
struct Provider {
  AlgorithmHandle algorithm;
  std::string failure;
};

Provider openProvider() {
  Provider p;
  try {
    const Bcrypt& b = bcrypt();
    BCRYPT_ALG_HANDLE h = nullptr;
    NTSTATUS status = b.BCryptOpenAlgorithmProvider(&h, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (BCRYPT_SUCCESS(status)) {
      p.algorithm.reset(h);
    } else {
      p.failure = "status " + hexStatus(static_cast<unsigned long>(status));
    }
  } catch (const std::exception& e) {
    p.failure = e.what();
  }
  return p;
}

const Provider& provider() {
  static const Provider p = openProvider();
  return p;
}

}  // namespace

Result<sha256Digest> sha256(std::string_view bytes) {
  const Provider& p = provider();
  if (!p.algorithm) return Error::of("SHA-256 is not available: " + p.failure);
  const Bcrypt& b = bcrypt();

  BCRYPT_HASH_HANDLE h = nullptr;
  NTSTATUS status = b.BCryptCreateHash(p.algorithm.get(), &h, nullptr, 0, nullptr, 0, 0);
  HashHandle hash(BCRYPT_SUCCESS(status) ? h : nullptr);
  // ULONG bounds one call; longer input is fed in pieces.
  constexpr size_t kPiece = 0x40000000;
  while (BCRYPT_SUCCESS(status) && !bytes.empty()) {
    size_t n = bytes.size() < kPiece ? bytes.size() : kPiece;
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
    status = b.BCryptHashData(hash.get(), data, static_cast<ULONG>(n), 0);
    bytes.remove_prefix(n);
  }
  sha256Digest digest{};
  if (BCRYPT_SUCCESS(status)) {
    status = b.BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
  }
  if (!BCRYPT_SUCCESS(status)) {
    return Error::of("SHA-256 computation failed (status " + hexStatus(static_cast<unsigned long>(status)) + ")");
  }
  return digest;
}

}  // namespace sky
