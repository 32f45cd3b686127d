#pragma once
// A picture of RGBA pixels, top row first, as the GL view reads a frame and
// as a screenshot file holds it, with the looks tests take at it: a pixel
// by engine point (origin bottom-left), the box of the pixels that pass a
// test, and how far two frames differ.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Whether every channel of `a` is within `tolerance` of `b`'s.
bool near(Rgb a, Rgb b, int tolerance);

// The bounding box (y upward) of the pixels that passed a test.
struct PixelBox {
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, count = 0;
  void add(int x, int y);
};

class PixelFrame {
 public:
  PixelFrame() = default;
  PixelFrame(int width, int height, std::vector<uint8_t> rgba);

  // A PNG (or any picture stb reads) as RGBA; empty when it cannot be read.
  static PixelFrame load(const std::string& path);
  // The frame a GL view has drawn; empty when it cannot be read.
  template <class View>
  static PixelFrame read(View& view) {
    PixelFrame f;
    if (!view.readFramePixels(f.rgba_, f.width_, f.height_)) return {};
    return f;
  }

  bool empty() const { return rgba_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& rgba() const { return rgba_; }

  // At (x, y) with y counted from the bottom, as engine points on a frame of
  // one pixel per point.
  Rgb at(int x, int y) const;
  // At column x of row `row`, rows counted from the top as in a file.
  Rgb atRow(int x, int row) const;
  uint8_t alphaAt(int x, int y) const;

  // The box of the pixels (y upward) for which `pass` holds.
  PixelBox boxOf(const std::function<bool(Rgb)>& pass) const;
  // The mean of the three channels over the whole picture.
  double meanBrightness() const;
  // How many channel values differ by more than `tolerance` from `other`'s;
  // -1 when the sizes differ.
  long differingChannels(const PixelFrame& other, int tolerance = 0) const;

 private:
  size_t offset(int x, int row) const { return (static_cast<size_t>(row) * width_ + x) * 4; }

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace testsupport
