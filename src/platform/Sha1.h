#pragma once
// SHA-1 digests as 40 lower-case hexadecimal digits (the install report's
// device identifier).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

std::string sha1Hex(const std::string& bytes);
std::string sha1Hex(const std::vector<uint8_t>& bytes);

}  // namespace platform
