#pragma once
// The game's fonts: every .ttf/.otf/.pfb of the resource folder is registered
// with fontconfig, and "fontmap.txt" (lines `<name the game asks>=<font
// file>`) maps the names the game asks for to the families of those files.
// An unknown name falls back to a sans font, with one warning per name.
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace engine {

class FontRegistry {
 public:
  static FontRegistry& shared();

  // Registers the fonts of `resourceDir` (the bundle's folder when empty) and
  // reads its fontmap.txt. Called again it registers what is new.
  void registerResourceFonts(const std::string& resourceDir = "");
  // The same on a worker: fontconfig reads its whole configuration the first
  // time, which start-up can do while the window and its GL context are
  // made. Every lookup waits for it to end.
  void registerResourceFontsInBackground(const std::string& resourceDir);
  // Reads map lines; a malformed line is logged and skipped.
  void loadFontMap(const std::string& text, const std::string& resourceDir);
  // The fontconfig family to ask pango for.
  std::string familyFor(const std::string& fontName);
  // A pango font description (family with the file's weight and style).
  std::string descriptionFor(const std::string& fontName);
  // Grows whenever fonts are registered (pango font maps made before are stale).
  unsigned generation() const { return generation_.load(); }
  // True when the name is mapped or is a family fontconfig knows.
  bool knowsFont(const std::string& fontName);
  static constexpr const char* kFallbackFamily = "DejaVu Sans";

  // Forgets the name mappings, warnings and registered files (tests).
  void resetForTest();

 private:
  struct Mapped {
    std::string family, description;
  };
  bool ensureRegistered();
  void waitForBackground();
  bool describeFile(const std::string& path, Mapped& out) const;
  const Mapped* lookup(const std::string& fontName);
  bool fontconfigHasFamily(const std::string& family) const;

  std::mutex mutex_;
  bool registered_ = false;
  std::set<std::string> registeredFiles_;
  std::map<std::string, Mapped> nameToFont_;
  std::atomic<unsigned> generation_ = 0;
  std::shared_future<void> background_;
  std::set<std::string> warned_;
};

}  // namespace engine
