// SHA-256 through OpenSSL's libcrypto (EVP interface).
#include <openssl/evp.h>

#include <memory>

#include "platform/sha256.h"

namespace sky {

namespace {
// Lets unique_ptr free the EVP context on every return, the failing ones included.
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
}  // namespace

Result<sha256Digest> sha256(std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  // EVP_MD_CTX_new gives null only when it cannot allocate.
  if (!ctx) return Error::of("SHA-256 is not available: out of memory");
  sha256Digest digest{};
  unsigned int length = 0;
  // The chain stops at the first failing step. A length other than 32 bytes is also treated as a
  // failure, so a digest is returned only when it is complete.
  if (EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size()) {
    return Error::of("SHA-256 computation failed");
  }
  return digest;
}

}  // namespace sky
