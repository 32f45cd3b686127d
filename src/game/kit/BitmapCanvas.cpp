/*
 * Composes pictures and text on one cairo surface and hands the result out as single pixels or PNG
 * bytes. Pictures are decoded, repacked into cairo's pixel layout and scaled into place; text is
 * laid out by pango, with a blurred mask of the same layout painted first when a shadow is on.
 * Callers count y upwards while cairo counts downwards, so each method that takes a position flips
 * y itself. When the surface could not be made, its pointer stays null and the methods that draw
 * or read return early.
 */
#include "kit/BitmapCanvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "engine/FontRegistry.h"
#include "engine/Image.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

namespace {

bool loadPicture(const std::string& file, engine::Image& image) {
  const std::string path = platform::Bundle::mainBundle().pathForResource(file);
  if (path.empty()) return false;  // the bundle has logged the missing name
  if (!image.initWithFile(path)) {
    platform::logError("BitmapCanvas: cannot read picture \"" + file + "\": " + image.error());
    return false;
  }
  return true;
}

// cairo wants premultiplied ARGB in native byte order; the image holds
// premultiplied RGBA bytes.
cairo_surface_t* surfaceFromImage(const engine::Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
  // On failure cairo returns an error surface rather than null, so the status has to be asked;
  // null is this function's own signal to the caller.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const std::vector<uint8_t>& px = image.pixels();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* src = &px[static_cast<size_t>(y) * image.width() * 4];
    for (int x = 0; x < image.width(); ++x) {
      const uint8_t* p = src + x * 4;
      // Alpha goes into the top byte, then red, green and blue: the bytes 10 20 30 FF (hex) become
      // 0xFF102030.
      row[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// A pango layout of one line in a named font, on its own font map so fonts
// registered after start-up are found.
struct TextLayout {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  TextLayout(const std::string& text, const std::string& fontName, float sizePx) {
    map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72.0);  // pixels are the unit
    layout = pango_layout_new(context);
    const std::string desc = engine::FontRegistry::shared().descriptionFor(fontName);
    PangoFontDescription* fd = pango_font_description_from_string(desc.c_str());
    // Pango counts in 1/1024 units, so 20 pixels are passed as 20480; sizes below one pixel are
    // raised to one.
    pango_font_description_set_absolute_size(fd, std::max(1.0f, sizePx) * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  }
  ~TextLayout() {
    if (layout) g_object_unref(layout);
    if (context) g_object_unref(context);
    if (map) g_object_unref(map);
  }
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
};

// Box blur of an A8 surface, three passes each way (close to a Gaussian).
void blurAlpha(cairo_surface_t* s, int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  std::vector<int> line(static_cast<size_t>(std::max(w, h)));
  auto pass = [&](int count, int length, auto at) {
    for (int i = 0; i < count; ++i) {
      // The line is copied first because the results overwrite the surface while the window still
      // needs the old values.
      for (int k = 0; k < length; ++k) line[static_cast<size_t>(k)] = at(i, k);
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) sum += line[static_cast<size_t>(std::clamp(k, 0, length - 1))];
      for (int k = 0; k < length; ++k) {
        at(i, k) = static_cast<uint8_t>(sum / (2 * radius + 1));
        // Moves the window one sample on: the entering value is added and the leaving one
        // subtracted, so the cost does not grow with the radius.
        sum += line[static_cast<size_t>(std::min(k + radius + 1, length - 1))];
        sum -= line[static_cast<size_t>(std::max(k - radius, 0))];
      }
    }
  };
  for (int n = 0; n < 3; ++n) {
    pass(h, w, [&](int y, int x) -> uint8_t& { return data[static_cast<size_t>(y) * stride + x]; });
    pass(w, h, [&](int x, int y) -> uint8_t& { return data[static_cast<size_t>(y) * stride + x]; });
  }
  cairo_surface_mark_dirty(s);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  // Cairo may deliver the PNG in several pieces, so each is appended to what came before.
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

BitmapCanvas::BitmapCanvas(int widthPx, int heightPx) {
  if (widthPx < 1 || heightPx < 1) {
    platform::logError("BitmapCanvas: no bitmap of " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
                       " pixels");
    return;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    platform::logError("BitmapCanvas: cairo cannot make a bitmap of " + std::to_string(widthPx) + "x" +
                       std::to_string(heightPx) + " pixels");
    cairo_surface_destroy(s);
    return;
  }
  // The members are set only once the surface is good, so a failed canvas keeps size 0 x 0 and a
  // null surface.
  surface_ = s;
  width_ = widthPx;
  height_ = heightPx;
}

BitmapCanvas::~BitmapCanvas() {
  if (surface_) cairo_surface_destroy(surface_);
}

void BitmapCanvas::clear() {
  if (!surface_) return;
  cairo_t* cr = cairo_create(surface_);
  // The default operator would blend transparent paint over the old pixels and change nothing;
  // CLEAR erases them.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
}

bool BitmapCanvas::imageSize(const std::string& file, int& widthPx, int& heightPx) {
  widthPx = heightPx = 0;
  auto bytes = platform::Bundle::mainBundle().readResource(file);
  if (!bytes) return false;  // the bundle has logged the missing name
  if (!engine::Image::probeSize(bytes->data(), bytes->size(), widthPx, heightPx)) {
    platform::logError("BitmapCanvas: \"" + file + "\" is no picture");
    // The probe may have written a partial result, so a failure resets both sizes to 0.
    widthPx = heightPx = 0;
    return false;
  }
  return true;
}

bool BitmapCanvas::drawImage(const std::string& file, engine::Rect rectPx) {
  if (!surface_) return false;
  engine::Image image;
  if (!loadPicture(file, image) || image.width() < 1 || image.height() < 1) return false;
  cairo_surface_t* picture = surfaceFromImage(image);
  if (!picture) {
    platform::logError("BitmapCanvas: no room for picture \"" + file + "\"");
    return false;
  }
  // A rectangle without area draws nothing but still counts as success, since the picture was
  // readable.
  if (rectPx.size.width > 0 && rectPx.size.height > 0) {
    cairo_t* cr = cairo_create(surface_);
    // Lower-left origin: the rectangle's top edge sits at height - (y + h).
    cairo_translate(cr, rectPx.origin.x, height_ - (rectPx.origin.y + rectPx.size.height));
    // The picture is painted at its own pixel size, so the scale carries the fit: 100 pixels into
    // a width of 50 gives 0.5. Width and height scale separately, so proportions may change.
    cairo_scale(cr, rectPx.size.width / image.width(), rectPx.size.height / image.height());
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(picture);
  return true;
}

void BitmapCanvas::setShadow(engine::Vec2 offsetPx, float blurPx, engine::Color4B color) {
  shadowOn_ = true;
  shadowOffset_ = offsetPx;
  // A negative blur counts as 0, which leaves the shadow sharp.
  shadowBlur_ = std::max(0.0f, blurPx);
  shadowColor_ = color;
}

void BitmapCanvas::drawText(const std::string& text, const std::string& fontName, float fontSizePx,
                            engine::Vec2 baselinePx, engine::Color4B color) {
  if (!surface_ || text.empty()) return;
  TextLayout t(text, fontName, fontSizePx);
  const double baseline = pango_layout_get_baseline(t.layout) / double(PANGO_SCALE);
  const double left = baselinePx.x;
  // Pango draws from the layout's top-left corner, so the baseline's depth is taken off too. On a
  // canvas 50 high, baseline y 10 and depth 16 give top 24: the baseline lies 40 from the top, 10
  // from the bottom.
  const double top = height_ - baselinePx.y - baseline;

  if (shadowOn_) {
    // The glyphs' shape on a mask the size of the canvas plus the blur, blurred, then painted in the shadow colour.
    const int pad = static_cast<int>(std::ceil(shadowBlur_));
    // The margin keeps glyph parts just outside the canvas, whose blur can reach into it. A blur
    // of 2.5 gives pad 3, so a 100 x 40 canvas gets a 106 x 46 mask.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_ + 2 * pad, height_ + 2 * pad);
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
      cairo_t* mcr = cairo_create(mask);
      // The offset's y is subtracted because it points up while cairo's y points down.
      cairo_move_to(mcr, left + pad + shadowOffset_.x, top + pad - shadowOffset_.y);
      pango_cairo_show_layout(mcr, t.layout);
      cairo_destroy(mcr);
      blurAlpha(mask, pad);
      cairo_t* cr = cairo_create(surface_);
      cairo_set_source_rgba(cr, shadowColor_.r / 255.0, shadowColor_.g / 255.0, shadowColor_.b / 255.0,
                            shadowColor_.a / 255.0);
      // Placing the mask at -pad cancels the pad added to the glyph position, so only the shadow
      // offset remains.
      cairo_mask_surface(cr, mask, -pad, -pad);
      cairo_destroy(cr);
    } else {
      platform::logError("BitmapCanvas: no room for a text shadow");
    }
    cairo_surface_destroy(mask);
  }

  // The text itself comes last so that it covers its shadow; it is drawn even when the shadow mask
  // could not be made.
  cairo_t* cr = cairo_create(surface_);
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, t.layout);
  cairo_destroy(cr);
}

engine::Color4B BitmapCanvas::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Rows are stored top first: on a bitmap 50 high, y 0 reads row 49.
  const uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(height_ - 1 - y) * stride)[x];
  // Undoes the packing of surfaceFromImage; the colour parts stay multiplied by alpha.
  return {static_cast<uint8_t>((p >> 16) & 0xff), static_cast<uint8_t>((p >> 8) & 0xff), static_cast<uint8_t>(p & 0xff),
          static_cast<uint8_t>(p >> 24)};
}

std::vector<uint8_t> BitmapCanvas::pngData() const {
  std::vector<uint8_t> out;
  if (!surface_) return out;
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
    platform::logError("BitmapCanvas: the picture cannot be written as PNG");
    // A failed write may already have delivered some bytes; dropping them keeps a truncated PNG
    // from the caller.
    out.clear();
  }
  return out;
}
