/*
 * Holds an RGBA picture with its top row first and lets tests look up pixels, box the ones that
 * pass a condition and compare two pictures. Lookups go through atRow(), which checks the bounds;
 * at() and alphaAt() first turn a y counted from the bottom into a row.
 */
#include "testsupport/PixelFrame.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void PixelBox::add(int x, int y) {
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
  ++count;
}

PixelFrame::PixelFrame(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
  // The cast makes the product a size_t before the multiplication. A 3x2 picture needs 24 bytes.
  if (width < 0 || height < 0 || rgba_.size() != static_cast<size_t>(width) * height * 4)
    throw std::invalid_argument("pixel frame: the pixels do not fill the size");
}

PixelFrame PixelFrame::load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, as the size check needs.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) return {};
  PixelFrame f(w, h, std::vector<uint8_t>(px, px + static_cast<size_t>(w) * h * 4));
  stbi_image_free(px);
  return f;
}

Rgb PixelFrame::atRow(int x, int row) const {
  // A look outside the picture is a fault of the test, not a black pixel.
  if (x < 0 || x >= width_ || row < 0 || row >= height_)
    throw std::out_of_range("pixel (" + std::to_string(x) + ", row " + std::to_string(row) + ") outside " +
                            std::to_string(width_) + "x" + std::to_string(height_));
  const size_t i = offset(x, row);
  return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
}

// With height 2, y = 0 is row 1 and y = 1 is row 0.
Rgb PixelFrame::at(int x, int y) const { return atRow(x, height_ - 1 - y); }

uint8_t PixelFrame::alphaAt(int x, int y) const {
  atRow(x, height_ - 1 - y);  // the same bounds
  return rgba_[offset(x, height_ - 1 - y) + 3];
}

PixelBox PixelFrame::boxOf(const std::function<bool(Rgb)>& pass) const {
  PixelBox b;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (pass(at(x, y))) b.add(x, y);
  return b;
}

double PixelFrame::meanBrightness() const {
  if (empty()) return 0;
  double sum = 0;
  // Alpha is skipped; a pure red pixel (255, 0, 0) adds 85.
  for (size_t i = 0; i < rgba_.size(); i += 4) sum += (rgba_[i] + rgba_[i + 1] + rgba_[i + 2]) / 3.0;
  return sum / (static_cast<double>(width_) * height_);
}

// Alpha counts here too. A difference equal to tolerance is not counted: 250 against 255 passes at
// 5. Sizes that differ give -1.
long PixelFrame::differingChannels(const PixelFrame& other, int tolerance) const {
  if (width_ != other.width_ || height_ != other.height_) return -1;
  long n = 0;
  for (size_t i = 0; i < rgba_.size(); ++i) n += std::abs(rgba_[i] - other.rgba_[i]) > tolerance;
  return n;
}

}  // namespace testsupport
