// quimble_bmfont: draws a bitmap font from a font file, a light glyph over a
// soft dark drop shadow, and writes it in the AngelCode text form: NAME.fnt
// and its one page NAME.png.
//   quimble_bmfont FONT_FILE PIXEL_SIZE OUT_DIR NAME
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One character's image and metrics. Rendering fills sizes, offsets and planes, packing then sets
// x and y, and both output files are written from the result. A character without ink, such as the
// space, keeps width 0 and empty planes but still has its advance.
struct Cell {
  int code = 0;
  int width = 0, height = 0;     // with the shadow and the blur margin
  int xOffset = 0, yOffset = 0;  // from the pen position and the line top
  int xAdvance = 0;
  int x = 0, y = 0;               // place on the page
  std::vector<float> r, g, b, a;  // straight colour and alpha, width * height
};

// Box blur of one alpha plane, in place, radius r (both directions).
void blur(std::vector<float>& plane, int w, int h, int r) {
  // Rows are averaged into tmp, then columns back into plane, which equals averaging over a square
  // of side 2r + 1 at less cost.
  if (r <= 0) return;
  std::vector<float> tmp(plane.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      // Pixels beyond the edge count as 0: the clamp only keeps the index valid and the comparison
      // drops the value. The divisor stays 2r + 1, so with r 1 a row of 1 1 1 becomes 2/3, 1, 2/3.
      for (int k = -r; k <= r; ++k) sum += plane[y * w + std::clamp(x + k, 0, w - 1)] * (x + k >= 0 && x + k < w);
      tmp[y * w + x] = sum / (2 * r + 1);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = -r; k <= r; ++k) sum += tmp[std::clamp(y + k, 0, h - 1) * w + x] * (y + k >= 0 && y + k < h);
      plane[y * w + x] = sum / (2 * r + 1);
    }
}

// The smallest power of two not below v: 448 gives 512, and anything up to 1 gives 1.
int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FONT_FILE PIXEL_SIZE OUT_DIR NAME\n", argv[0]);
    return 2;
  }
  const std::string fontFile = argv[1];
  // atoi gives 0 for text that is no number, which ends up as 4 here.
  const int pixels = std::max(4, std::atoi(argv[2]));
  const std::string outDir = argv[3];
  const std::string name = argv[4];

  FT_Library ft;
  FT_Face face;
  // Each call needs the one before it to have succeeded, and || stops at the first error. Width 0
  // means the same as the height.
  if (FT_Init_FreeType(&ft) || FT_New_Face(ft, fontFile.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixels)) {
    std::fprintf(stderr, "quimble_bmfont: cannot open %s\n", fontFile.c_str());
    return 1;
  }

  // At 36 pixels the shadow is 4 and the blur 2; the lower bound of 1 keeps both present at small
  // sizes.
  const int shadow = std::max(1, static_cast<int>(std::lround(pixels / 9.0)));  // offset, right and down
  const int soft = std::max(1, pixels / 18);                                    // blur radius
  // FreeType gives these metrics in 1/64 pixel, so the shift by 6 leaves whole pixels.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + shadow;

  std::vector<Cell> cells;
  for (int code = 32; code <= 126; ++code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER)) continue;
    // The slot belongs to the face and the next load overwrites it, so everything needed later is
    // copied into the cell.
    FT_GlyphSlot g = face->glyph;
    Cell c;
    c.code = code;
    c.xAdvance = static_cast<int>(g->advance.x >> 6);
    int bw = static_cast<int>(g->bitmap.width), bh = static_cast<int>(g->bitmap.rows);
    if (bw > 0 && bh > 0) {
      // The blur margin lies on both sides, the shadow offset only right and below: a glyph 20
      // wide with shadow 4 and blur 2 makes a cell of 28, just enough for the blurred shadow to
      // fade out.
      c.width = bw + shadow + 2 * soft;
      c.height = bh + shadow + 2 * soft;
      c.xOffset = g->bitmap_left - soft;
      // bitmap_top counts up from the baseline and yOffset down from the line top: ascender 30,
      // top 25 and blur 2 give 3.
      c.yOffset = ascender - g->bitmap_top - soft;
      size_t n = static_cast<size_t>(c.width) * c.height;
      std::vector<float> glyph(n, 0.f), dark(n, 0.f);
      for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
          // Rows are pitch bytes apart, which need not equal the bitmap's width.
          float v = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.f;
          glyph[(y + soft) * c.width + x + soft] = v;
          dark[(y + soft + shadow) * c.width + x + soft + shadow] = v;
        }
      blur(dark, c.width, c.height, soft);
      c.r.resize(n);
      c.g.resize(n);
      c.b.resize(n);
      c.a.resize(n);
      for (size_t i = 0; i < n; ++i) {
        // White glyph over a shadow of deep blue-black at 80 %.
        float sa = dark[i] * 0.8f, ga = glyph[i];
        // The shadow shows only where the glyph leaves room: glyph 0.5 over shadow 0.4 gives 0.5 +
        // 0.4 * 0.5 = 0.7.
        float a = ga + sa * (1 - ga);
        c.a[i] = a;
        // Dividing by alpha turns the weighted sum into straight colour; fully clear pixels keep 0
        // and avoid a division by zero.
        if (a > 0) {
          c.r[i] = (ga * 1.0f + sa * (1 - ga) * 0.08f) / a;
          c.g[i] = (ga * 1.0f + sa * (1 - ga) * 0.08f) / a;
          c.b[i] = (ga * 1.0f + sa * (1 - ga) * 0.16f) / a;
        }
      }
    }
    cells.push_back(std::move(c));
  }

  // Shelf packing, one pixel apart, on a page as wide as the size asks.
  const int pageWidth = nextPowerOfTwo(pixels * 14);
  int x = 1, y = 1, shelf = 0;
  for (Cell& c : cells) {
    if (c.width == 0) continue;
    // Starts a new shelf below the tallest cell of the current one: on a page 512 wide, a cell of
    // 28 at x 490 would need 519.
    if (x + c.width + 1 > pageWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    c.x = x;
    c.y = y;
    x += c.width + 1;
    shelf = std::max(shelf, c.height);
  }
  const int pageHeight = nextPowerOfTwo(y + shelf + 1);

  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageWidth, pageHeight);
  // cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
  // so that it sees the change.
  cairo_surface_flush(page);
  unsigned char* data = cairo_image_surface_get_data(page);
  int stride = cairo_image_surface_get_stride(page);
  std::fill(data, data + stride * pageHeight, 0);
  for (const Cell& c : cells)
    for (int cy = 0; cy < c.height; ++cy)
      for (int cx = 0; cx < c.width; ++cx) {
        size_t i = static_cast<size_t>(cy) * c.width + cx;
        // The colour is multiplied by alpha again before it is stored: white at alpha 0.5 becomes
        // 128 in all four channels.
        float a = c.a[i];
        auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        // cairo keeps premultiplied native-endian ARGB.
        uint32_t px = byte(a) << 24 | byte(c.r[i] * a) << 16 | byte(c.g[i] * a) << 8 | byte(c.b[i] * a);
        // The stride is in bytes, so the row is found on the byte pointer and only then indexed by
        // pixel.
        reinterpret_cast<uint32_t*>(data + (c.y + cy) * stride)[c.x + cx] = px;
      }
  cairo_surface_mark_dirty(page);
  std::string pngName = name + ".png";
  if (cairo_surface_write_to_png(page, (outDir + "/" + pngName).c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "quimble_bmfont: cannot write %s\n", pngName.c_str());
    return 1;
  }
  cairo_surface_destroy(page);

  std::ofstream fnt(outDir + "/" + name + ".fnt", std::ios::trunc);
  fnt << "info face=\"" << face->family_name << "\" size=" << pixels
      << " bold=" << ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0)
      << " italic=0 charset=\"\" unicode=1 stretchH=100"
      << " smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n"
      << "common lineHeight=" << lineHeight << " base=" << ascender << " scaleW=" << pageWidth
      << " scaleH=" << pageHeight << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n"
      << "page id=0 file=\"" << pngName << "\"\n"
      << "chars count=" << cells.size() << "\n";
  for (const Cell& c : cells) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d xadvance=%-5d "
                  "page=0  chnl=15\n",
                  c.code, c.x, c.y, c.width, c.height, c.xOffset, c.yOffset, c.xAdvance);
    fnt << line;
  }
  if (FT_HAS_KERNING(face)) {
    // Collected first because the count line has to stand before the pairs; those that round down
    // to 0 pixels are left out.
    std::vector<std::string> pairs;
    for (const Cell& a : cells)
      for (const Cell& b : cells) {
        FT_Vector k;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code), FT_KERNING_DEFAULT,
                           &k) == 0 &&
            (k.x >> 6) != 0)
          pairs.push_back("kerning first=" + std::to_string(a.code) + " second=" + std::to_string(b.code) +
                          " amount=" + std::to_string(k.x >> 6) + "\n");
      }
    fnt << "kernings count=" << pairs.size() << "\n";
    for (const std::string& p : pairs) fnt << p;
  }
  // Flushing first brings out a failed write of buffered text before the check.
  fnt.flush();
  if (!fnt) {
    std::fprintf(stderr, "quimble_bmfont: cannot write %s.fnt\n", name.c_str());
    return 1;
  }
  // The face goes before the library that owns it.
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return 0;
}
