/*
 * Lays out text with Pango and draws it through Cairo into tightly packed RGBA rows. Both
 * measureText and renderText take the lock, build a fresh layout with makeLayout and drop it
 * before the lock is released; measureText stops at the layout's extents, while renderText goes on
 * to paint and convert the pixels. The font map is kept between calls and replaced when the font
 * registry's generation changes.
 */
#include "engine/TextRenderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <mutex>

#include "engine/FontRegistry.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Guards the static state in fontMap, so fontMap and makeLayout must be called with it held.
std::mutex g_textMutex;

// Owns both references, so an early return frees whatever was made so far.
struct LayoutHolder {
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  ~LayoutHolder() {
    if (layout) g_object_unref(layout);
    if (context) g_object_unref(context);
  }
};

// Remade after fonts are registered, so fontconfig's application fonts are in it.
PangoFontMap* fontMap() {
  static PangoFontMap* map = nullptr;
  static unsigned madeAt = ~0u;
  unsigned gen = FontRegistry::shared().generation();
  if (!map || madeAt != gen) {
    if (map) g_object_unref(map);
    map = pango_cairo_font_map_new();
    madeAt = gen;
  }
  return map;
}

bool makeLayout(LayoutHolder& h, const std::string& text, const std::string& fontName, float fontSizePx,
                float wrapWidthPx, TextAlignment alignment) {
  std::string desc = FontRegistry::shared().descriptionFor(fontName);
  PangoFontMap* map = fontMap();
  if (!map) return false;
  h.context = pango_font_map_create_context(map);
  if (!h.context) return false;
  // Pixels are the unit: no resolution scaling.
  pango_cairo_context_set_resolution(h.context, 72.0);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(h.context, opts);
  cairo_font_options_destroy(opts);
  h.layout = pango_layout_new(h.context);
  PangoFontDescription* fd = pango_font_description_from_string(desc.c_str());
  // Pango counts in units of 1/PANGO_SCALE, with PANGO_SCALE at 1024: 16 pixels become 16384.
  // Sizes below 1 are raised to 1.
  pango_font_description_set_absolute_size(fd, std::max(1.0f, fontSizePx) * PANGO_SCALE);
  pango_layout_set_font_description(h.layout, fd);
  pango_font_description_free(fd);
  if (wrapWidthPx > 0) {
    pango_layout_set_width(h.layout, static_cast<int>(wrapWidthPx * PANGO_SCALE));
    // Lines break between words, and inside a word only when it is too wide for a line of its own.
    pango_layout_set_wrap(h.layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(h.layout, alignment == TextAlignment::Left    ? PANGO_ALIGN_LEFT
                                       : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_CENTER);
  pango_layout_set_text(h.layout, text.c_str(), static_cast<int>(text.size()));
  return true;
}

}  // namespace

Size measureText(const std::string& text, const std::string& fontName, float fontSizePx, float wrapWidthPx) {
  std::lock_guard<std::mutex> lock(g_textMutex);
  // Declared after the lock, so it is destroyed first, while the lock is still held.
  LayoutHolder h;
  if (!makeLayout(h, text, fontName, fontSizePx, wrapWidthPx, TextAlignment::Left)) return {};
  PangoRectangle logical;
  pango_layout_get_pixel_extents(h.layout, nullptr, &logical);
  return Size(static_cast<float>(logical.width), static_cast<float>(logical.height));
}

bool renderText(const std::string& text, const std::string& fontName, float fontSizePx, Size dimensionsPx,
                TextAlignment alignment, TextBitmap& out) {
  std::lock_guard<std::mutex> lock(g_textMutex);
  LayoutHolder h;
  // Both sides must be positive: 200x0 counts as not fixed, so the text is not wrapped and the
  // bitmap takes its own size.
  bool fixed = dimensionsPx.width > 0 && dimensionsPx.height > 0;
  if (!makeLayout(h, text, fontName, fontSizePx, fixed ? dimensionsPx.width : 0, alignment)) {
    platform::logError("TextRenderer: no pango layout for font \"" + fontName + "\"");
    return false;
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(h.layout, nullptr, &logical);
  // A fixed width of 100.2 becomes 101 pixels. Text that runs past a fixed height falls outside
  // the bitmap and is lost.
  int w = fixed ? static_cast<int>(std::ceil(dimensionsPx.width)) : logical.width;
  int hgt = fixed ? static_cast<int>(std::ceil(dimensionsPx.height)) : logical.height;
  // Pango gives an empty text the height of a line; with width 0 the bitmap has no pixels, yet the
  // call succeeds.
  if (text.empty() && !fixed) w = 0;
  out.width = w;
  out.height = hgt;
  out.contentSize = Size(static_cast<float>(w), static_cast<float>(hgt));
  out.rgba.assign(static_cast<size_t>(w) * hgt * 4, 0);
  if (w <= 0 || hgt <= 0) return true;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
  // Cairo hands back an error surface rather than null, so the status has to be asked, and the
  // surface is destroyed even then.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    platform::logError("TextRenderer: cannot make a " + std::to_string(w) + "x" + std::to_string(hgt) +
                       " bitmap for text");
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  // Without fixed dimensions the layout is as wide as its text; with them it
  // wraps to the width, starting at the top.
  cairo_move_to(cr, fixed ? 0 : -logical.x, fixed ? 0 : -logical.y);
  pango_cairo_show_layout(cr, h.layout);
  cairo_destroy(cr);
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);

  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < hgt; ++y) {
    // Rows start stride bytes apart in Cairo's buffer but w * 4 bytes apart in rgba.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* dst = &out.rgba[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];  // premultiplied ARGB in native order
      // Shifting the whole word gives the same result on either byte order: 0x80402010 is written
      // as the bytes 40 20 10 80 in hex.
      dst[x * 4 + 0] = static_cast<uint8_t>((p >> 16) & 0xff);
      dst[x * 4 + 1] = static_cast<uint8_t>((p >> 8) & 0xff);
      dst[x * 4 + 2] = static_cast<uint8_t>(p & 0xff);
      dst[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace engine
