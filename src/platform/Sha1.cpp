#include "platform/Sha1.h"

#include <openssl/evp.h>

#include "platform/Log.h"
#include "platform/SharedLibrary.h"

namespace platform {
namespace {

// The crypto library is opened with the first digest (the install report),
// not linked: start-up need not load it. The pointers are named as its
// functions and found before the global declarations.
#define QUIMBLE_CRYPTO_FUNCTIONS(X) \
  X(EVP_Digest)                     \
  X(EVP_sha1)
#define QUIMBLE_DECLARE(fn) decltype(&::fn) fn = nullptr;
QUIMBLE_CRYPTO_FUNCTIONS(QUIMBLE_DECLARE)
#undef QUIMBLE_DECLARE

bool loadCrypto(std::string& why) {
  static LoadOnce once;
  return once(why, [](std::string& error) {
    static SharedLibrary lib;
    if (!lib.open({"libcrypto.so.3"})) {
      error = lib.error();
      return false;
    }
    bool all = true;
#define QUIMBLE_BIND(fn) all = all && lib.bind(fn, #fn);
    QUIMBLE_CRYPTO_FUNCTIONS(QUIMBLE_BIND)
#undef QUIMBLE_BIND
    if (!all) error = lib.error();
    return all;
  });
}

std::string digestHex(const void* data, size_t size) {
  std::string why;
  if (!loadCrypto(why)) {
    logError("SHA-1 digest: the crypto library cannot be opened (" + why + ")");
    return {};
  }
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data, size, md, &len, EVP_sha1(), nullptr) != 1 || len != 20) {
    // Never answer a wrong-looking identifier: the caller gets an empty text.
    logError("SHA-1 digest failed in the crypto library");
    return {};
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(40);
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 0xF];
  }
  return out;
}

}  // namespace

std::string sha1Hex(const std::string& bytes) { return digestHex(bytes.data(), bytes.size()); }
std::string sha1Hex(const std::vector<uint8_t>& bytes) { return digestHex(bytes.data(), bytes.size()); }

}  // namespace platform
