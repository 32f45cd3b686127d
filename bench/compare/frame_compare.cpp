// Compares the frames of two `draw_bench --shots` folders, file by file:
// the share of pixels that differ, the largest difference of a channel and
// the PSNR over the RGB channels ("identical" when no byte differs).
// Figures only; the exit status is 0 unless a folder cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace fs = std::filesystem;

// Takes the PNG names from the first folder, sorts them and loads each name from both folders,
// printing one line per name. Pairs that fail to load or differ in size are reported and skipped.
// The rest are compared pixel by pixel, and the lowest PSNR among the changed ones feeds the
// closing line.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_compare BEFORE_DIR AFTER_DIR\n");
    return 2;
  }
  const fs::path before = argv[1], after = argv[2];
  std::error_code ec;
  std::vector<std::string> names;
  // If the folder cannot be opened, the iterator equals the end one and the loop runs zero times,
  // so the error is checked after it.
  for (const auto& e : fs::directory_iterator(before, ec))
    if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
  if (ec) {
    std::fprintf(stderr, "frame_compare: cannot read %s: %s\n", argv[1], ec.message().c_str());
    return 2;
  }
  // Directory order is unspecified; sorting keeps the report's order the same between runs.
  std::sort(names.begin(), names.end());
  double worst = INFINITY;
  for (const auto& name : names) {
    engine::Image a, b;
    if (!a.initWithFile((before / name).string()) || !b.initWithFile((after / name).string())) {
      std::printf("%-34s missing or unreadable\n", name.c_str());
      continue;
    }
    if (a.width() != b.width() || a.height() != b.height()) {
      std::printf("%-34s sizes differ (%dx%d, %dx%d)\n", name.c_str(), a.width(), a.height(), b.width(), b.height());
      continue;
    }
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    double squares = 0;
    size_t changed = 0;
    int largest = 0;
    const size_t n = static_cast<size_t>(a.width()) * a.height();
    for (size_t i = 0; i < n; ++i) {
      bool differs = false;
      // Pixels are four bytes apart and the fourth is left out of the figures.
      for (int k = 0; k < 3; ++k) {
        const int d = static_cast<int>(pa[i * 4 + k]) - static_cast<int>(pb[i * 4 + k]);
        squares += static_cast<double>(d) * d;
        largest = std::max(largest, std::abs(d));
        differs = differs || d != 0;
      }
      changed += differs ? 1 : 0;
    }
    // Leaving here also keeps a zero mse out of the division below.
    if (changed == 0) {
      std::printf("%-34s identical\n", name.c_str());
      continue;
    }
    // Averaged over channels, not pixels: one channel off by 30 in 100 pixels gives 900 / 300 = 3,
    // about 43.4 dB.
    const double mse = squares / (static_cast<double>(n) * 3);
    const double psnr = 10 * std::log10(255.0 * 255.0 / mse);
    worst = std::min(worst, psnr);
    std::printf("%-34s %7.3f %% of pixels changed, largest %3d, PSNR %5.1f dB\n", name.c_str(),
                100.0 * static_cast<double>(changed) / static_cast<double>(n), largest, psnr);
  }
  if (std::isinf(worst)) std::printf("every frame identical\n");
  else std::printf("lowest PSNR %.1f dB\n", worst);
  return 0;
}
