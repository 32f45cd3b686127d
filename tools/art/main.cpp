// quimble_art: draws every picture that the image manifest names.
//
//   quimble_art --manifest images.txt --out DIR [--stamp FILE]
//   quimble_art --contact-sheet OUT.png --resources DIR --manifest images.txt [--world N]
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Manifest.h"
#include "RecipeBook.h"

namespace {

int usage() {
  std::cerr << "usage: quimble_art --manifest FILE --out DIR [--stamp FILE]\n"
               "       quimble_art --contact-sheet OUT.png --resources DIR --manifest FILE [--world N]\n";
  return 2;
}

// Text recipes bypass cairo and are written as they stand, in binary mode so that line ends stay
// unchanged. The others are rendered to a surface that this function owns and must destroy whether
// or not saving worked. The extension picks the encoder: "sky_snow.jpg" becomes a JPEG of quality
// 90, while a name without a lower-case ".jpg" ending becomes a PNG.
bool writeOne(const art::Recipe& r, const std::string& path) {
  if (r.isText) {
    std::ofstream f(path, std::ios::binary);
    f << r.textBody;
    return static_cast<bool>(f);
  }
  cairo_surface_t* s = art::render(r);
  bool ok = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0 ? art::saveJpeg(s, path, 90)
                                                                             : art::savePng(s, path);
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, outDir, stamp, sheet, resources;
  // Clamped to 1..6 when parsed: 9 becomes 6, and a word, which atoi reads as 0, becomes 1.
  int world = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--manifest") manifestPath = v;
    else if (k == "--out") outDir = v;
    else if (k == "--stamp") stamp = v;
    else if (k == "--contact-sheet") sheet = v;
    else if (k == "--resources") resources = v;
    else if (k == "--world") world = std::max(1, std::min(6, std::atoi(v.c_str())));
    else return usage();
  }
  if (manifestPath.empty()) return usage();
  std::string error;
  auto entries = art::readManifest(manifestPath, &error);
  if (!error.empty()) {
    std::cerr << "quimble_art: " << error << "\n";
    return 1;
  }
  FcInit();
  if (!sheet.empty()) {
    if (resources.empty()) return usage();
    bool ok = art::writeContactSheet(entries, resources, sheet, world);
    // The default font map must be let go before FcFini, since it still holds fontconfig objects.
    pango_cairo_font_map_set_default(nullptr);
    FcFini();
    return ok ? 0 : 1;
  }
  if (outDir.empty()) return usage();

  art::RecipeBook book;
  art::addAllRecipes(book);
  // Holds pointers into book, so book must outlive the workers and get no more recipes from here
  // on. Names are resolved before a thread starts, so an unknown one ends the run with no picture
  // written.
  std::vector<std::pair<std::string, const art::Recipe*>> jobs;
  for (const auto& e : entries) {
    const art::Recipe* r = book.find(e.name);
    if (!r) {
      std::cerr << "quimble_art: no picture recipe for \"" << e.name << "\" (" << manifestPath << ":" << e.line
                << ")\n";
      return 1;
    }
    jobs.emplace_back(e.name, r);
  }

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex logLock;
  auto worker = [&] {
    // The atomic increment gives each index to one thread only; a thread stops at its first index
    // past the end.
    for (size_t i; (i = next++) < jobs.size();) {
      const auto& [name, recipe] = jobs[i];
      if (!writeOne(*recipe, outDir + "/" + name)) {
        std::lock_guard<std::mutex> g(logLock);
        std::cerr << "quimble_art: cannot write " << outDir << "/" << name << "\n";
        // The worker carries on after a failure, so one run reports each picture that could not be
        // written.
        failed = true;
      }
    }
    pango_cairo_font_map_set_default(nullptr);  // each thread's font map
  };
  // hardware_concurrency may return 0 when it can't tell, hence the lower bound of 1; 64 cores
  // still give 16 threads.
  unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  FcFini();
  if (failed) return 1;
  // Reached only when no write failed, so a failed run leaves the stamp as it was.
  if (!stamp.empty()) std::ofstream(stamp) << jobs.size() << " pictures\n";
  std::cout << "quimble_art: " << jobs.size() << " pictures written to " << outDir << "\n";
  return 0;
}
