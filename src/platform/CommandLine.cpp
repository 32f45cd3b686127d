/*
 * Reads the arguments once from left to right into a CommandLineResult and stops at the first
 * mistake, with a message and exit code 2. The argc/argv form of parse() only builds the list for
 * the other form. Plain switches set a flag, options with a value consume what follows them, and
 * those that store their text unchanged share one table of member pointers. A repeated option
 * overwrites its earlier value. The clash of --intro with --play is checked last, so their order
 * does not matter.
 */
#include "platform/CommandLine.h"

#include <linux/limits.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

namespace platform {
namespace {

// Whole decimal number, nothing else on it (no sign, no blanks, no overflow).
bool parseUnsigned(const std::string& s, uint64_t& out) {
  // The largest uint64_t, 18446744073709551615, has 20 digits, so anything longer is refused,
  // leading zeros included.
  if (s.empty() || s.size() > 20) return false;
  // strtoull would skip leading blanks and turn "-1" into 18446744073709551615, so only digits may
  // reach it.
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success; a leftover ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  out = v;
  return true;
}

// Both bounds must be 0 or more: they are compared as unsigned, where a negative lo would exceed
// nearly any value. out is untouched on failure.
bool parseIntInRange(const std::string& s, int lo, int hi, int& out) {
  uint64_t v = 0;
  // Compared at 64 bits before narrowing, since 4294967297 cast to int first would pass as 1.
  if (!parseUnsigned(s, v) || v < static_cast<uint64_t>(lo) || v > static_cast<uint64_t>(hi)) return false;
  out = static_cast<int>(v);
  return true;
}

// Every file of the data folder is opened by a path under it: a folder past
// the system's limits would fail each of them in turn.
bool fitsThePathLimits(const std::string& path) {
  // PATH_MAX counts the closing zero byte and NAME_MAX does not, hence >= here and > below.
  if (path.size() >= PATH_MAX) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end - start > NAME_MAX) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

CommandLineResult CommandLine::parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // A null entry becomes an empty argument, which the other parse() rejects as unexpected or as a
  // missing value.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parse(args);
}

CommandLineResult CommandLine::parse(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLineOptions& o = r.options;
  auto fail = [&r](const std::string& msg) {
    r.ok = false;
    r.exitCode = kUsageError;
    r.error = msg;
    return r;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the option's name when value() moves i on, so the messages below still name
    // the option.
    const std::string& a = args[i];
    // Takes the next argument as this option's value.
    auto value = [&](std::string& out) {
      // An empty argument counts as a missing value. One that starts with a dash is taken as it
      // is, so "--script --intro" names a file "--intro".
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--from-notification") {
      o.fromNotification = true;
    } else if (a == "--check-resources") {
      o.checkResources = true;
    } else if (a == "--intro") {
      o.intro = true;
    } else if (a == "--device") {
      if (!value(v)) return fail("--device needs a value: iphone, iphone-retina or ipad");
      if (!Device::parseProfile(v, o.device))
        return fail("unknown device '" + v + "' (use iphone, iphone-retina or ipad)");
    } else if (a == "--frames") {
      // 0 is a valid count; the default of -1 cannot be typed, as signs are refused.
      if (!value(v) || !parseIntInRange(v, 0, INT_MAX, o.frames))
        return fail("--frames needs a whole number of frames (0 or more)");
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v) || !parseUnsigned(v, s)) return fail("--seed needs a whole number (0 or more)");
      o.seed = s;
    } else if (a == "--play") {
      std::string w, l;
      int world = 0, level = 0;
      if (!value(w) || !value(l)) return fail("--play needs a world (1-6) and a level (1-20)");
      if (!parseIntInRange(w, 1, 6, world)) return fail("--play: world '" + w + "' is not 1-6");
      if (!parseIntInRange(l, 1, 20, level)) return fail("--play: level '" + l + "' is not 1-20");
      // Stored only once both are valid, so the two are set together and the check after the loop
      // can look at playWorld alone.
      o.playWorld = world;
      o.playLevel = level;
    } else {
      static const std::map<std::string, std::string CommandLineOptions::*> kPaths = {
          {"--data-dir", &CommandLineOptions::dataDir},      {"--resources", &CommandLineOptions::resources},
          {"--config", &CommandLineOptions::config},         {"--script", &CommandLineOptions::script},
          {"--screenshot", &CommandLineOptions::screenshot}, {"--report", &CommandLineOptions::report},
          {"--open-url", &CommandLineOptions::openUrl},
      };
      auto it = kPaths.find(a);
      if (it == kPaths.end()) {
        if (!a.empty() && a[0] == '-') return fail("unknown option '" + a + "' (see --help)");
        return fail("unexpected argument '" + a + "' (see --help)");
      }
      if (!value(v)) return fail(a + " needs a value");
      if (a == "--data-dir" && !fitsThePathLimits(v))
        return fail("--data-dir: the path is longer than the system allows (" + std::to_string(v.size()) +
                    " bytes; at most " + std::to_string(PATH_MAX - 1) + ", " + std::to_string(NAME_MAX) +
                    " in one name)");
      o.*(it->second) = v;
    }
  }
  // The film hands over to the title, which would throw the level away.
  if (o.intro && o.playWorld) return fail("--intro and --play cannot be used together");
  return r;
}

// Written by hand apart from parse(): a new option or a changed range, such as worlds 1-6, has to
// be entered in both.
std::string CommandLine::helpText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "\n"
         "  --device iphone|iphone-retina|ipad  the device to play on (default ipad)\n"
         "  --data-dir DIR        keep settings, scores and logs in DIR\n"
         "                        (default $XDG_DATA_HOME/quimble, else\n"
         "                        ~/.local/share/quimble)\n"
         "  --resources DIR       load images, sounds and levels from DIR\n"
         "  --config FILE         build settings (service keys, host names)\n"
         "  --offscreen           draw without a visible window\n"
         "  --frames N            stop after N frames\n"
         "  --seed N              seed of the random source\n"
         "  --script FILE         play timed touches and keys from FILE\n"
         "  --screenshot FILE     save the last frame as a PNG\n"
         "  --report FILE         write the running scene and its state as JSON\n"
         "  --open-url URL        start as if asked to open URL\n"
         "  --from-notification   start as if opened from the bonus notification\n"
         "  --check-resources     load every resource of the manifest and exit\n"
         "  --play W L            start world W (1-6) level L (1-20) directly\n"
         "  --intro               play the intro film first (a click skips it)\n"
         "  --help                show this text\n"
         "\n"
         "Script lines: wait N | down X Y | move X Y | up | tap X Y | key NAME |\n"
         "              screenshot FILE | background | foreground | quit\n"
         "Send SIGUSR1 to simulate a memory warning.\n";
}

}  // namespace platform
