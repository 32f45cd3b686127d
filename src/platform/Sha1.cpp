#include "platform/Sha1.h"

#include <openssl/evp.h>

#include "platform/Log.h"

namespace platform {
namespace {

std::string digestHex(const void* data, size_t size) {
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
