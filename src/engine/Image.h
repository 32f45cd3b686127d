#pragma once
// A decoded picture: RGBA8888 rows top first, colour premultiplied by alpha
// (what the engine's default blending expects), decoded with stb_image.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
 public:
  // PNG, JPEG (and whatever else stb_image reads). False, with `error()`
  // saying why, on a missing or broken file.
  bool initWithFile(const std::string& path);
  bool initWithData(const uint8_t* data, size_t size);
  // Makes an image from straight (not premultiplied) RGBA pixels.
  void initWithRGBA(int width, int height, std::vector<uint8_t> straightRGBA);

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasAlpha() const { return hasAlpha_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  const std::string& error() const { return error_; }

  // Reads only the size (no decode); false when the data is no picture.
  static bool probeSize(const uint8_t* data, size_t size, int& width, int& height);

 private:
  void premultiply();

  int width_ = 0, height_ = 0;
  bool hasAlpha_ = false;
  std::vector<uint8_t> pixels_;
  std::string error_;
};

}  // namespace engine
