#pragma once
// Off-screen 2D drawing into a bitmap with cairo and pango: pictures from
// the resources, text in one of the game's named fonts, an optional drop
// shadow under text, and the result as PNG bytes. The origin is the
// bitmap's lower-left corner and every number is in pixels. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

typedef struct _cairo_surface cairo_surface_t;  // NOLINT(bugprone-reserved-identifier): cairo's own name

class BitmapCanvas {
 public:
  // Premultiplied RGBA, all transparent. A size below 1 gives an empty
  // canvas (logged) on which every drawing call does nothing.
  BitmapCanvas(int widthPx, int heightPx);
  ~BitmapCanvas();
  BitmapCanvas(const BitmapCanvas&) = delete;
  BitmapCanvas& operator=(const BitmapCanvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return surface_ != nullptr; }

  // Every pixel back to transparent.
  void clear();

  // The size in pixels of a picture of the resources; false (logged) when it
  // is missing or is no picture.
  static bool imageSize(const std::string& file, int& widthPx, int& heightPx);
  // The picture scaled over `rectPx`; false (logged) when it cannot be read.
  bool drawImage(const std::string& file, engine::Rect rectPx);

  // Text drawn after this gets a shadow `offsetPx` away (y up), softened by
  // `blurPx`; clearShadow() turns it off.
  void setShadow(engine::Vec2 offsetPx, float blurPx, engine::Color4B color);
  void clearShadow() { shadowOn_ = false; }
  // One line of UTF-8 text whose baseline starts at `baselinePx`.
  void drawText(const std::string& text, const std::string& fontName, float fontSizePx, engine::Vec2 baselinePx,
                engine::Color4B color);

  // The pixel at (x, y) counted from the lower-left corner, premultiplied;
  // transparent outside the bitmap.
  engine::Color4B pixelAt(int x, int y) const;
  // A snapshot of the bitmap as a PNG file's bytes (empty when it cannot be made).
  std::vector<uint8_t> pngData() const;

 private:
  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  bool shadowOn_ = false;
  engine::Vec2 shadowOffset_;
  float shadowBlur_ = 0;
  engine::Color4B shadowColor_;
};
