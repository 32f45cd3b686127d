/*
 * Makes the font files of a resource folder known to fontconfig and turns the font names the game
 * uses into families and descriptions for Pango. Registration scans the folder and then reads
 * fontmap.txt, either on a worker thread started early or at the first lookup. Lookups wait for
 * that worker, then try the mapped names, then the families fontconfig has, and last the fallback
 * family. mutex_ guards the shared tables and is not recursive, so methods that take it must not
 * be called with it held. generation_ goes up when the set of registered fonts changes.
 */
#include "engine/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/BoundedFile.h"
#include "platform/Bundle.h"
#include "platform/Log.h"

namespace engine {
namespace {
std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes of
  // UTF-8 names can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string trim(const std::string& s) {
  // "\r" is among the blanks, so a map file with Windows line ends reads the same.
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
bool isFontFile(const std::filesystem::path& p) {
  std::string ext = lower(p.extension().string());
  return ext == ".ttf" || ext == ".otf" || ext == ".pfb";
}
// fontconfig and FreeType take a font file whole; one larger than any font
// is not handed to them.
bool withinBound(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A file whose size cannot be read is refused as well, with the system's reason in the log.
  if (!ec && size <= platform::BoundedFile::kFileLimit) return true;
  platform::logError(
      "FontRegistry: the font file " + path + " is not used: " +
      (ec ? ec.message()
          : "it is larger than " + platform::BoundedFile::describeLimit(platform::BoundedFile::kFileLimit)));
  return false;
}
}  // namespace

FontRegistry& FontRegistry::shared() {
  static FontRegistry r;
  return r;
}

bool FontRegistry::describeFile(const std::string& path, Mapped& out) const {
  int count = 0;
  // Index 0 asks for the first face only, so further faces in the same file are not described.
  FcPattern* pat = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (!pat) return false;
  FcChar8* family = nullptr;
  bool ok = FcPatternGetString(pat, FC_FAMILY, 0, &family) == FcResultMatch && family;
  if (ok) {
    // The string belongs to the pattern and must be copied before FcPatternDestroy.
    out.family = reinterpret_cast<const char*>(family);
    // FALSE leaves the size out of the description.
    PangoFontDescription* d = pango_fc_font_description_from_pattern(pat, FALSE);
    char* s = pango_font_description_to_string(d);
    out.description = s ? s : out.family;
    g_free(s);
    pango_font_description_free(d);
  }
  FcPatternDestroy(pat);
  return ok;
}

void FontRegistry::registerResourceFonts(const std::string& resourceDir) {
  std::string dir = resourceDir.empty() ? platform::Bundle::mainBundle().directory() : resourceDir;
  size_t total = 0;
  {
    // The lock ends with this block because loadFontMap below takes the same mutex and would
    // otherwise deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    // Set even if the folder turns out to be empty or missing, so later lookups do not scan again.
    registered_ = true;
    if (dir.empty()) return;
    std::error_code ec;
    int added = 0;
    // Looks at the folder itself, not its subfolders. If it cannot be opened, `ec` is set and the
    // loop does not run.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || !isFontFile(it->path())) continue;
      std::string path = it->path().string();
      // Files from an earlier call are skipped, so calling this twice for one folder adds nothing.
      if (registeredFiles_.count(path) || !withinBound(path)) continue;
      if (FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
        registeredFiles_.insert(path);
        ++added;
      } else {
        platform::logError("FontRegistry: fontconfig refused the font file " + path);
      }
    }
    // One step for the whole batch, and none if no file was new.
    if (added) ++generation_;
    total = registeredFiles_.size();
  }
  std::string mapText, why;
  const auto status = platform::BoundedFile::read((std::filesystem::path(dir) / "fontmap.txt").string(),
                                                  platform::BoundedFile::kFileLimit, mapText, why);
  // A folder without a fontmap.txt is normal and passes silently; other read failures are logged.
  if (status == platform::BoundedFile::Status::Ok) loadFontMap(mapText, dir);
  else if (status != platform::BoundedFile::Status::Missing) platform::logError("FontRegistry: " + why);
  platform::logInfo("FontRegistry: " + std::to_string(total) + " font files from " + dir);
}

void FontRegistry::registerResourceFontsInBackground(const std::string& resourceDir) {
  // Must come before the lock: an earlier worker needs the mutex to finish.
  waitForBackground();
  std::lock_guard<std::mutex> lock(mutex_);
  // From here on a lookup waits for the worker rather than registering itself.
  registered_ = true;
  try {
    // The worker blocks on mutex_ until this function returns, so background_ is stored before any
    // registering starts.
    background_ = std::async(std::launch::async, [this, resourceDir] { registerResourceFonts(resourceDir); }).share();
  } catch (const std::system_error& e) {
    platform::logWarning(std::string("FontRegistry: no worker (") + e.what() +
                         "); fonts are registered when first asked");
    // Taken back so that ensureRegistered does the work itself on the first lookup.
    registered_ = false;
  }
}

void FontRegistry::waitForBackground() {
  std::shared_future<void> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The future is copied under the lock and waited for outside it, since the worker needs the
    // mutex. The worker itself must not get here, or it would wait for its own end.
    pending = background_;
  }
  if (pending.valid()) pending.wait();
}

void FontRegistry::loadFontMap(const std::string& text, const std::string& resourceDir) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    // The first "=" splits the line: "Title = a=b.ttf" gives the name "Title" and the file
    // "a=b.ttf".
    size_t eq = t.find('=');
    std::string name = eq == std::string::npos ? "" : trim(t.substr(0, eq));
    std::string file = eq == std::string::npos ? "" : trim(t.substr(eq + 1));
    if (name.empty() || file.empty()) {
      platform::logError("FontRegistry: fontmap.txt line " + std::to_string(lineNo) + " is not name=file: " + t);
      continue;
    }
    std::string path = (std::filesystem::path(resourceDir) / file).string();
    Mapped m;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !withinBound(path) || !describeFile(path, m)) {
      platform::logError("FontRegistry: font file \"" + file + "\" for \"" + name + "\" is missing or unreadable");
      continue;
    }
    // Catches files the folder scan did not add, such as those in subfolders.
    if (!registeredFiles_.count(path) &&
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
      registeredFiles_.insert(path);
      ++generation_;
    }
    // If a name occurs twice, the later line wins.
    nameToFont_[name] = m;
  }
}

bool FontRegistry::ensureRegistered() {
  // Needed before the flag is read, because a background start sets registered_ before its fonts
  // are in place.
  waitForBackground();
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    first = !registered_;
  }
  if (first) registerResourceFonts();
  return true;
}

bool FontRegistry::fontconfigHasFamily(const std::string& family) const {
  // An empty pattern matches every font, so the list covers all that fontconfig knows.
  FcPattern* pat = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(FcConfigGetCurrent(), pat, os);
  bool found = false;
  std::string want = lower(family);
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    // A font can carry several family names, for example one per language; the loop tries each
    // until fontconfig reports no more. Case is ignored.
    for (int k = 0;; ++k) {
      FcChar8* f = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, k, &f) != FcResultMatch) break;
      if (lower(reinterpret_cast<const char*>(f)) == want) {
        found = true;
        break;
      }
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  return found;
}

const FontRegistry::Mapped* FontRegistry::lookup(const std::string& fontName) {
  ensureRegistered();
  std::lock_guard<std::mutex> lock(mutex_);
  // Mapped names match exactly, case included, and come before fontconfig's own families.
  auto it = nameToFont_.find(fontName);
  if (it != nameToFont_.end()) return &it->second;
  // A family fontconfig knows by itself is used as it is.
  if (!fontName.empty() && fontconfigHasFamily(fontName)) {
    // Remembered under the asked name, so the next lookup does not list all fonts again.
    return &(nameToFont_[fontName] = Mapped{fontName, fontName});
  }
  // insert tells whether the name is new, so each unknown name is warned about once.
  if (warned_.insert(fontName).second)
    platform::logWarning("FontRegistry: unknown font \"" + fontName + "\", using " + kFallbackFamily);
  return nullptr;
}

std::string FontRegistry::familyFor(const std::string& fontName) {
  const Mapped* m = lookup(fontName);
  return m ? m->family : kFallbackFamily;
}

std::string FontRegistry::descriptionFor(const std::string& fontName) {
  const Mapped* m = lookup(fontName);
  return m ? m->description : kFallbackFamily;
}

bool FontRegistry::knowsFont(const std::string& fontName) {
  ensureRegistered();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (nameToFont_.count(fontName)) return true;
  }
  // Unlike lookup, this neither stores the answer nor logs a warning.
  return !fontName.empty() && fontconfigHasFamily(fontName);
}

void FontRegistry::resetForTest() {
  waitForBackground();
  std::lock_guard<std::mutex> lock(mutex_);
  background_ = {};
  nameToFont_.clear();
  warned_.clear();
  registered_ = false;
  // A test's font files go with its temporary folder.
  FcConfigAppFontClear(FcConfigGetCurrent());
  // Has to go together with the clearing above: a path left in this set would be skipped by the
  // next scan although fontconfig no longer has the font.
  registeredFiles_.clear();
  ++generation_;
}

}  // namespace engine
