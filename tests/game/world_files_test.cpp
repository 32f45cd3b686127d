// The six shipped world files, read the way play reads them (start tags in
// document order, expat with namespaces and external entities off), checked
// against what the format and play need of them.
#include <expat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Attributes = std::map<std::string, std::string>;

// Both fields keep the raw text of the file. The number stays a string so that a missing one reads
// as "" and "01" does not pass for "1", and each setting keeps a list so that a repeated element
// can be told from a single one.
struct ReadLevel {
  std::string number;
  std::map<std::string, std::vector<Attributes>> settings;  // element name -> each occurrence
};

// What the start tags left behind, in document order. Levels and paths are separate lists that
// correspond by index, so path i belongs to level i only while their sizes agree, which
// worldProblems checks.
struct ReadWorld {
  bool parsed = true;
  std::string error;
  bool hasBackground = false;
  std::string background;
  std::vector<ReadLevel> levels;
  std::vector<std::vector<std::string>> paths;  // the "y" text of each Hill
  int settingsBeforeFirstLevel = 0;
  int hillsBeforeFirstHills = 0;
};

// There is no end tag handler, so nesting is not tracked: a setting goes to the Level opened last
// and a Hill to the Hills opened last, wherever those were closed.
void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto& w = *static_cast<ReadWorld*>(data);
  Attributes a;
  // Expat passes names and values alternately in one array ended by a null pointer, hence the step
  // of 2.
  for (int i = 0; atts[i]; i += 2) a[atts[i]] = atts[i + 1];
  std::string n = name;
  if (n == "background") {
    // A later background replaces an earlier one, including by clearing it when the later one has
    // no image.
    w.hasBackground = a.count("image") > 0;
    w.background = w.hasBackground ? a["image"] : "";
  } else if (n == "Level") {
    w.levels.push_back({a.count("number") ? a["number"] : "", {}});
  } else if (n == "chaser" || n == "spikes" || n == "amountOfCoins" || n == "ranking") {
    // back() on an empty list is undefined, so a setting with no Level to own it is counted here
    // and reported afterwards.
    if (w.levels.empty()) ++w.settingsBeforeFirstLevel;
    else w.levels.back().settings[n].push_back(a);
  } else if (n == "Hills") {
    w.paths.emplace_back();
  } else if (n == "Hill") {
    if (w.paths.empty()) ++w.hillsBeforeFirstHills;
    else w.paths.back().push_back(a.count("y") ? a["y"] : "<missing>");
  }
}

// On a parse error the result still holds everything read up to that point, and worldProblems goes
// on to check it.
ReadWorld readWorld(const std::string& text) {
  ReadWorld w;
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetUserData(p, &w);
  XML_SetStartElementHandler(p, onStart);
  // The last argument marks this as the final piece, so text that stops in the middle of the
  // document, or is empty, is an error and not a wait for more.
  if (XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    w.parsed = false;
    // The error code and line belong to the parser, so they have to be read before it is freed.
    w.error = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(p));
  }
  XML_ParserFree(p);
  return w;
}

// regex_match has to cover the whole string, so "", "2.5" and " 2" fail while "-3" and "+3" pass.
bool isInteger(const std::string& s) {
  static const std::regex integer("[-+]?[0-9]+");
  return std::regex_match(s, integer);
}
// Digits are needed on both sides of the point: "19.5" passes, ".5", "5." and "1e3" do not.
bool isNumber(const std::string& s) {
  static const std::regex number("[-+]?[0-9]+(\\.[0-9]+)?");
  return std::regex_match(s, number);
}

// Everything wrong with a world file, one line each; empty when it is sound.
std::vector<std::string> worldProblems(const std::string& text) {
  std::vector<std::string> out;
  ReadWorld w = readWorld(text);
  // No early return here: the checks below still run on the part that was read, so one broken file
  // can give several lines.
  if (!w.parsed) out.push_back("parse error: " + w.error);
  if (!w.hasBackground || w.background.empty()) out.push_back("no background image");
  if (w.settingsBeforeFirstLevel) out.push_back("settings before the first Level");
  if (w.hillsBeforeFirstHills) out.push_back("Hill before the first Hills");
  if (w.levels.size() != 20) out.push_back(std::to_string(w.levels.size()) + " levels, not 20");
  if (w.paths.size() != w.levels.size()) out.push_back("Hills count differs from Level count");

  // element -> attributes that play reads from it
  const std::vector<std::pair<std::string, std::vector<std::string>>> needed = {
      {"chaser", {"speed", "speedincrease"}},
      {"spikes", {"count"}},
      {"amountOfCoins", {"count"}},
      {"ranking", {"time", "coins"}},
  };
  for (size_t i = 0; i < w.levels.size(); ++i) {
    const ReadLevel& level = w.levels[i];
    std::string where = "level " + std::to_string(i + 1) + ": ";
    // The numbers must run 1, 2, 3 in document order. A second level numbered 3 is reported as
    // level 2.
    if (level.number != std::to_string(i + 1)) out.push_back(where + "number is \"" + level.number + "\"");
    for (const auto& [element, attributes] : needed) {
      auto found = level.settings.find(element);
      // None and several are the same problem. The continue also keeps the code below from
      // indexing an empty or ambiguous list.
      if (found == level.settings.end() || found->second.size() != 1) {
        out.push_back(where + "needs exactly one " + element);
        continue;
      }
      for (const std::string& attribute : attributes) {
        auto value = found->second[0].find(attribute);
        if (value == found->second[0].end() || !isInteger(value->second))
          out.push_back(where + element + " " + attribute + " is not an integer");
      }
    }
    // Gives -1 for a setting that is missing, repeated or not an integer. As -1 fails each range
    // check below, such a value is reported twice: speed "fast" is both not an integer and not
    // above 0. Testing isInteger first keeps stol from throwing on words.
    auto setting = [&](const char* element, const char* attribute) {
      auto found = level.settings.find(element);
      if (found == level.settings.end() || found->second.size() != 1) return -1L;
      auto value = found->second[0].find(attribute);
      return value != found->second[0].end() && isInteger(value->second) ? std::stol(value->second) : -1L;
    };
    if (setting("chaser", "speed") <= 0) out.push_back(where + "chaser speed must be above 0");
    if (setting("ranking", "time") <= 0) out.push_back(where + "ranking time must be above 0");
    long spikes = setting("spikes", "count");
    if (spikes < 0 || spikes > 100) out.push_back(where + "spikes outside 0..100");
    long coins = setting("ranking", "coins");
    if (coins < 0 || coins > 100) out.push_back(where + "ranking coins outside 0..100");
  }

  for (size_t i = 0; i < w.paths.size(); ++i) {
    const auto& ys = w.paths[i];
    std::string where = "hills " + std::to_string(i + 1) + ": ";
    // A path of the wrong length gets this one line, and its points and end are not looked at.
    if (ys.size() < 6 || ys.size() > 128) {
      out.push_back(where + std::to_string(ys.size()) + " points, not 6..128");
      continue;
    }
    for (size_t k = 0; k < ys.size(); ++k) {
      // This has to come before stod, which throws on text that does not start with a number.
      if (!isNumber(ys[k])) {
        out.push_back(where + "point " + std::to_string(k) + " y \"" + ys[k] + "\" is not a number");
        continue;
      }
      double y = std::stod(ys[k]);
      // Both limits are allowed heights: 20 and 400 pass, 19.5 and 401 do not.
      if (y < 20 || y > 400) out.push_back(where + "point " + std::to_string(k) + " height outside 20..400");
      if (k < 4 && y > 157) out.push_back(where + "start point " + std::to_string(k) + " above 157");
      // A height of 195 or more is also above 157, so such a point gets both messages.
      if ((k == 1 || k == 2) && y >= 195) out.push_back(where + "point " + std::to_string(k) + " reaches the quimble");
    }
    // The end is at x -500 for 6 points and 300 further for each extra one. 31 points give -500 +
    // 300 * 25 = 7000, which is refused, and 32 give 7300, so 32 is the real minimum for a sound
    // path.
    long endX = -500 + 300 * (static_cast<long>(ys.size()) - 6);
    if (endX <= 7000) out.push_back(where + "the end at x " + std::to_string(endX) + " is not beyond 7000");
  }
  return out;
}

// A file that cannot be opened comes back as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// For levels already known to be well formed: at() throws when the element or attribute is
// missing, and stol when the text is not a number.
long settingOf(const ReadLevel& level, const char* element, const char* attribute) {
  return std::stol(level.settings.at(element).at(0).at(attribute));
}

// A small sound world of 20 levels, `points` hill points each, for the checks below.
std::string sampleWorld(int points = 40) {
  std::ostringstream s;
  s << "<world><background image=\"backTxt_snow.jpg\"/>\n";
  for (int level = 1; level <= 20; ++level) {
    s << "<Level number=\"" << level << "\"><chaser speed=\"150\" speedincrease=\"4\"/>"
      << "<spikes count=\"2\"/><amountOfCoins count=\"98\"/><ranking time=\"80\" coins=\"25\"/><Hills>";
    // The four start points stay under the 157 limit, then heights alternate from 60 at point 4 to
    // 250 at point 5. The default 40 points end at x 9700, well past 7000.
    for (int k = 0; k < points; ++k) s << "<Hill y=\"" << (k < 4 ? 150 : (k % 2 ? 250 : 60)) << "\"/>";
    s << "</Hills></Level>\n";
  }
  s << "</world>\n";
  return s.str();
}

// Text without a match comes back unchanged. In the broken file test that leaves a sound world
// with no problems, so a case whose fragment no longer matches sampleWorld fails instead of
// passing unnoticed.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(WorldFiles, ShippedFilesMeetTheFormatAndPlayLimits) {
  for (int world = 1; world <= 6; ++world) {
    std::string path = std::string(QUIMBLE_RESOURCES) + "/world" + std::to_string(world) + ".xml";
    std::string text = readFile(path);
    ASSERT_FALSE(text.empty()) << path << " is missing or empty";
    std::vector<std::string> problems = worldProblems(text);
    // The problems are joined so that one failure shows them all, and EXPECT lets the remaining
    // worlds be checked too.
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << path << ":" << all;
  }
}

TEST(WorldFiles, CommittedFilesAreWhatTheLevelToolWrites) {
  // The tool is the source of the levels: a hand edit of a file, or a change
  // to the tool without writing the files again, shows here.
  std::filesystem::path tool = std::filesystem::path(QUIMBLE_BINARY).parent_path() / "tools" / "levels" /
                               "quimble_levels";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  // The quotes keep paths with spaces whole when the shell splits the command.
  std::string command = "\"" + tool.string() + "\" --check \"" + QUIMBLE_SOURCE_DIR + "/assets/resources\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run the update_levels target";
}

TEST(WorldFiles, ChaserGetsFasterThroughEachWorld) {
  // Each world's hills set their own pace (city roofs are slow going), so the
  // chaser's speed and rise are compared within a world only.
  std::vector<ReadWorld> worlds;
  for (int world = 1; world <= 6; ++world) {
    worlds.push_back(readWorld(readFile(std::string(QUIMBLE_RESOURCES) + "/world" + std::to_string(world) + ".xml")));
    // The comparisons below index levels 0 and 19 directly, so a wrong count must stop the test
    // here.
    ASSERT_EQ(worlds.back().levels.size(), 20u) << "world " << world;
  }
  for (size_t w = 0; w < worlds.size(); ++w) {
    const auto& levels = worlds[w].levels;
    for (size_t i = 1; i < levels.size(); ++i) {
      // Neighbouring levels may be equal. The check after the loop asks for a real gain in speed
      // from first to last, so a world with one constant speed fails.
      EXPECT_GE(settingOf(levels[i], "chaser", "speed"), settingOf(levels[i - 1], "chaser", "speed"))
          << "world " << w + 1 << " level " << i + 1;
      EXPECT_GE(settingOf(levels[i], "chaser", "speedincrease"), settingOf(levels[i - 1], "chaser", "speedincrease"))
          << "world " << w + 1 << " level " << i + 1;
    }
    EXPECT_GT(settingOf(levels[19], "chaser", "speed"), settingOf(levels[0], "chaser", "speed")) << "world " << w + 1;
  }
}

TEST(WorldFiles, HillsRiseAndFallForTakeOffs) {
  // A course that only climbs or stays flat never launches the quimble: every
  // level needs many crests standing well above the hollows before them.
  for (int world = 1; world <= 6; ++world) {
    ReadWorld w = readWorld(readFile(std::string(QUIMBLE_RESOURCES) + "/world" + std::to_string(world) + ".xml"));
    for (size_t i = 0; i < w.paths.size(); ++i) {
      int risesOf80 = 0;
      // Starts above any height, so the first point cannot count as a rise and becomes the first
      // low.
      double lowest = 1e9;
      for (const std::string& y : w.paths[i]) {
        double h = std::stod(y);
        // The rise may build up over several points: 60, 100, 141 counts once, at 141. Measuring
        // then restarts from that height, so an unbroken climb within 20..400 can count at most
        // four times, and reaching ten takes descents in between.
        if (h - lowest >= 80) {
          ++risesOf80;
          lowest = h;
        }
        lowest = std::min(lowest, h);
      }
      EXPECT_GE(risesOf80, 10) << "world " << world << " level " << i + 1;
    }
  }
}

TEST(WorldFiles, CheckFindsEachKindOfBrokenFile) {
  // The unchanged sample must be sound, or a case below could pass on a problem that was there
  // from the start.
  ASSERT_TRUE(worldProblems(sampleWorld()).empty());
  const std::string hill4 = "<Hill y=\"150\"/><Hill y=\"150\"/><Hill y=\"150\"/><Hill y=\"150\"/>";
  // Each case breaks one thing in the sample, and expected is a fragment of the message it must
  // cause. The edit may cause others as well: "19 levels" turns the last Level into an Other that
  // is closed by the wrong tag, so it is also a parse error, and the count is seen because reading
  // keeps what came before.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"cut off", sampleWorld().substr(0, 300), "parse error"},
      {"no background", replaceFirst(sampleWorld(), " image=\"backTxt_snow.jpg\"", ""), "no background"},
      {"19 levels", replaceFirst(sampleWorld(), "<Level number=\"20\">", "<Other>"), "19 levels"},
      {"numbers out of order", replaceFirst(sampleWorld(), "<Level number=\"2\">", "<Level number=\"3\">"),
       "level 2: number"},
      {"missing coins target", replaceFirst(sampleWorld(), " coins=\"25\"", ""), "ranking coins is not an integer"},
      {"words for a speed", replaceFirst(sampleWorld(), "speed=\"150\"", "speed=\"fast\""), "chaser speed is not"},
      {"fraction for spikes", replaceFirst(sampleWorld(), "count=\"2\"", "count=\"2.5\""), "spikes count is not"},
      {"missing chaser", replaceFirst(sampleWorld(), "<chaser speed=\"150\" speedincrease=\"4\"/>", ""),
       "exactly one chaser"},
      {"zero time target", replaceFirst(sampleWorld(), "time=\"80\"", "time=\"0\""), "ranking time must be"},
      {"high start",
       replaceFirst(sampleWorld(), hill4, "<Hill y=\"150\"/><Hill y=\"150\"/><Hill y=\"150\"/><Hill y=\"158\"/>"),
       "start point 3 above 157"},
      {"too high", replaceFirst(sampleWorld(), "<Hill y=\"250\"/>", "<Hill y=\"401\"/>"), "height outside"},
      {"too low", replaceFirst(sampleWorld(), "<Hill y=\"60\"/>", "<Hill y=\"19.5\"/>"), "height outside"},
      {"missing y", replaceFirst(sampleWorld(), "<Hill y=\"60\"/>", "<Hill/>"), "is not a number"},
      {"five points", sampleWorld(5), "5 points"},
      {"129 points", sampleWorld(129), "129 points"},
      {"end at 7000", sampleWorld(31), "not beyond 7000"},
      {"hill outside hills",
       replaceFirst(sampleWorld(), "<Level number=\"1\">", "<Hill y=\"60\"/><Level number=\"1\">"),
       "Hill before the first Hills"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems = worldProblems(c.text);
    bool found = false;
    // A match in any of the problems is enough, since one edit often gives more than one line.
    for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": expected a problem containing \"" << c.expected << "\"";
  }
}
