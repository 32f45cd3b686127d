// quimble_movie: draws the intro film and encodes it as "introvid.m4v".
//   quimble_movie OUT.m4v [--preview DIR]
// --preview also writes every frame as a PNG into DIR, to look at.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FilmEncoder.h"
#include "IntroFilm.h"

int main(int argc, char** argv) {
  std::string out, preview;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--preview" && i + 1 < argc) preview = argv[++i];
    else if (out.empty() && !a.empty() && a[0] != '-') out = a;
    else {
      std::fprintf(stderr, "usage: quimble_movie OUT.m4v [--preview DIR]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: quimble_movie OUT.m4v [--preview DIR]\n");
    return 2;
  }

  using movie::IntroFilm;
  // Written next to the target and moved over it at the end, so a failed
  // run never leaves half a film behind.
  std::string partial = out + ".partial.mp4";
  movie::FilmEncoder encoder;
  if (!encoder.open(partial, IntroFilm::kWidth, IntroFilm::kHeight, IntroFilm::kFps)) {
    std::fprintf(stderr, "quimble_movie: %s\n", encoder.error().c_str());
    return 1;
  }
  if (!preview.empty()) std::filesystem::create_directories(preview);

  IntroFilm film;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, IntroFilm::kWidth, IntroFilm::kHeight);
  bool ok = true;
  for (int i = 0; i < IntroFilm::kFrames && ok; ++i) {
    cairo_t* cr = cairo_create(surface);
    film.drawFrame(cr, i);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    ok = encoder.addFrame(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    if (ok && !preview.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame%03d.png", i);
      cairo_surface_write_to_png(surface, (preview + name).c_str());
    }
  }
  cairo_surface_destroy(surface);
  // The text stack's caches go too, so a sanitizer build sees no leaks.
  pango_cairo_font_map_set_default(nullptr);
  FcFini();
  if (ok) ok = encoder.finish();
  if (!ok) {
    std::fprintf(stderr, "quimble_movie: %s\n", encoder.error().c_str());
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return 1;
  }
  std::error_code ec;
  std::filesystem::rename(partial, out, ec);
  if (ec) {
    std::fprintf(stderr, "quimble_movie: cannot move the film to %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("quimble_movie: %d frames written to %s\n", encoder.framesWritten(), out.c_str());
  return 0;
}
