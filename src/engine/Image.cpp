#include "engine/Image.h"

#include <algorithm>

#include <stb_image.h>

#include "platform/BoundedFile.h"

namespace engine {
namespace {

// The decoder grows its buffer to whatever a PNG chunk's length field says
// before reading it: a damaged length of 2 GB is an allocation of 2 GB. No
// chunk of an intact file runs past the file's end.
bool pngChunksFit(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return true;  // not a PNG
  // A chunk takes 12 bytes plus its data, so one with 13 data bytes at offset 8 leads to offset
  // 33. The loop condition also keeps size - at - 8 from wrapping below zero.
  for (size_t at = 8; at + 8 <= size;) {
    const size_t length = (size_t{data[at]} << 24) | (size_t{data[at + 1]} << 16) | (size_t{data[at + 2]} << 8) |
                          size_t{data[at + 3]};
    if (length > size - at - 8) return false;  // its data runs past the end
    if (std::equal(data + at + 4, data + at + 8, "IEND")) break;
    at += 12 + length;  // length, type, data, check sum
  }
  return true;
}

}  // namespace

bool Image::initWithFile(const std::string& path) {
  std::vector<uint8_t> data;
  std::string why;
  if (platform::BoundedFile::read(path, platform::BoundedFile::kFileLimit, data, why) !=
      platform::BoundedFile::Status::Ok) {
    error_ = why;
    return false;
  }
  if (!initWithData(data.data(), data.size())) {
    error_ = path + ": " + error_;
    return false;
  }
  return true;
}

bool Image::initWithData(const uint8_t* data, size_t size) {
  width_ = height_ = 0;
  pixels_.clear();
  if (!data || size == 0 || size > 0x7fffffff) {
    error_ = "empty image data";
    return false;
  }
  if (!pngChunksFit(data, size)) {
    error_ = "not a readable picture (a PNG chunk is longer than the file)";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // Four channels are requested whatever the file holds, while `channels` still receives the
  // file's own count.
  stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!decoded) {
    const char* why = stbi_failure_reason();
    error_ = std::string("not a readable picture (") + (why ? why : "unknown") + ")";
    return false;
  }
  width_ = w;
  height_ = h;
  hasAlpha_ = channels == 2 || channels == 4;
  pixels_.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
  stbi_image_free(decoded);
  if (hasAlpha_) premultiply();
  error_.clear();
  return true;
}

void Image::initWithRGBA(int width, int height, std::vector<uint8_t> straightRGBA) {
  width_ = width;
  height_ = height;
  hasAlpha_ = true;
  pixels_ = std::move(straightRGBA);
  // Missing bytes are filled with zero and surplus ones cut.
  pixels_.resize(static_cast<size_t>(width) * height * 4);
  premultiply();
  error_.clear();
}

void Image::premultiply() {
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    unsigned a = pixels_[i + 3];
    if (a == 255) continue;
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain division
    // gives 100.
    for (int c = 0; c < 3; ++c) pixels_[i + c] = static_cast<uint8_t>((pixels_[i + c] * a + 127) / 255);
  }
}

bool Image::probeSize(const uint8_t* data, size_t size, int& width, int& height) {
  int channels = 0;
  if (!data || size == 0 || size > 0x7fffffff) return false;
  return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) != 0;
}

}  // namespace engine
