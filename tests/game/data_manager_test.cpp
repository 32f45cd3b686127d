// The level reader: document order, attribute reading rules, and the checks
// that keep a broken world file from being played.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "fresh_state.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "play/DataManager.h"
#include "testsupport/TempFolder.h"

namespace {

// A world file of `levels` levels; level i (1-based) gets number `number(i)`,
// chaser speed 100 + i, and hills of `hills` points with y = 10 × k.
struct WorldSpec {
  // The default values make a file the reader accepts, so a test changes only the part it is
  // about.
  int levels = 20;
  // Six is the shortest path the reader accepts; the cases below refuse five.
  int hills = 6;
  std::function<int(int)> number = [](int i) { return i; };
  std::function<std::string(int)> extra = [](int) { return std::string(); };  // inside level i, after its settings
  std::string prologue;                                                       // before <world>
  std::string head;                                                           // inside <world>, before the first level
};

// Values follow the level's place i, so a test can tell which level a setting came from: level 7
// gets chaser speed 107, 3 spikes, ranking time 67 and 27 coins, whatever number(7) returns.
std::string makeWorld(const WorldSpec& w) {
  std::string s = "<?xml version=\"1.0\"?>\n" + w.prologue + "<world>\n<background image=\"backTxt_snow.jpg\"/>\n" +
                  w.head;
  for (int i = 1; i <= w.levels; ++i) {
    s += "<Level number=\"" + std::to_string(w.number(i)) + "\">";
    s += "<chaser speed=\"" + std::to_string(100 + i) + "\" speedincrease=\"3\"/>";
    s += "<spikes count=\"" + std::to_string(i % 4) + "\"/><amountOfCoins count=\"100\"/>";
    s += "<ranking time=\"" + std::to_string(60 + i) + "\" coins=\"" + std::to_string(20 + i) + "\"/>";
    s += w.extra(i);
    s += "<Hills>";
    for (int k = 0; k < w.hills; ++k) s += "<Hill y=\"" + std::to_string(10 * k) + "\"/>";
    s += "</Hills></Level>\n";
  }
  return s + "</world>\n";
}

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    DataManager::releaseDataManager();
  }
  void TearDown() override {
    DataManager::releaseDataManager();
    platform::setResourceDirectoryOverride("");
  }
  DataManager reader;
};

TEST_F(DataManagerTest, GoodFileGivesEveryLevelItsSettingsAndPathInDocumentOrder) {
  // Numbers run 20 down to 1: play still takes the file's order, and each
  // setting lands in the level just before it.
  WorldSpec spec;
  spec.number = [](int i) { return 21 - i; };
  ASSERT_TRUE(reader.loadWorldText(makeWorld(spec), "fixture.xml"));
  EXPECT_EQ(reader.getBackImageOfStage(), "backTxt_snow.jpg");
  ASSERT_EQ(reader.countOfObjectiveArray(), 20);
  ASSERT_EQ(reader.countOfPathsArray(), 20);
  for (int i = 0; i < 20; ++i) {
    auto o = reader.GetObjectAtIndexOfObjectiveArray(i);
    // i counts from 0 and the file's levels from 1, so index i has speed 100 + (i + 1). The
    // numbers run backwards here, so a reader that sorted by number would give 120 for the first.
    EXPECT_EQ(o->chaserSpeed(), 101 + i);
    EXPECT_EQ(o->chaserSpeedIncrease(), 3);
    EXPECT_EQ(o->numOfSpikes(), (i + 1) % 4);
    EXPECT_EQ(o->amountOfCoins(), 100);
    EXPECT_EQ(o->timeForRanking(), 61 + i);
    EXPECT_EQ(o->coinForRanking(), 21 + i);
    EXPECT_EQ(o->countOfTargetArray(), 0);
    EXPECT_TRUE(reader.isLevelValid(i + 1));
  }
  auto path = reader.GetObjectAtIndexOfPathsArray(0);
  ASSERT_EQ(path->getPathPointCount(), 6);
  EXPECT_EQ(path->getHillKeyPoint(0), PathPoint(-500, 0));
  // Only y is in the file. x comes from the point's place: -500 for the first and 300 more for
  // each next one, so point 5 lies at -500 + 5 * 300 = 1000.
  EXPECT_EQ(path->getHillKeyPoint(1), PathPoint(-200, 10));
  EXPECT_EQ(path->getHillKeyPoint(2), PathPoint(100, 20));
  EXPECT_EQ(path->getHillKeyPoint(5), PathPoint(1000, 50));
  // isLevelValid() counts from 1, unlike the array getters, and refuses a level outside the file.
  EXPECT_FALSE(reader.isLevelValid(0));
  EXPECT_FALSE(reader.isLevelValid(21));
}

TEST_F(DataManagerTest, AttributesAreReadByTheirLeadingNumber) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
    std::optional<float> asFloat;
  };
  // Two outcomes are kept apart: text without a leading number reads as 0, while a number the type
  // cannot hold reads as nullopt. An integer stops at the first character that is not a digit, so
  // 1e40 gives 1, but as a float it overflows. inf and nan have no digits, hence integer 0, yet as
  // floats they are not finite and give nullopt.
  const std::vector<Case> cases{
      {"7.9", 7, 7.9f},
      {"12.7", 12, 12.7f},
      {"157.5", 157, 157.5f},
      {"  +42", 42, 42.f},
      {"-3px", -3, -3.f},
      {"abc", 0, 0.f},
      {"", 0, 0.f},
      {nullptr, 0, 0.f},
      {"+-5", 0, 0.f},
      {"2147483647", INT_MAX, 2147483647.f},
      {"-2147483648", INT_MIN, -2147483648.f},
      {"2147483648", std::nullopt, 2147483648.f},
      {"99999999999999999999", std::nullopt, 1e20f},
      {"1e40", 1, std::nullopt},
      {"inf", 0, std::nullopt},
      {"nan", 0, std::nullopt},
      {"-2.5e1", -2, -25.f},
  };
  for (const auto& c : cases) {
    const std::string label = c.text ? c.text : "(missing)";
    EXPECT_EQ(DataManager::parseInteger(c.text), c.asInt) << label;
    EXPECT_EQ(DataManager::parseFloat(c.text), c.asFloat) << label;
  }
}

TEST_F(DataManagerTest, EmptyHillsMissingAttributesAndRepeatedNumbers) {
  const std::string text =
      "<w><Level number=\"1\"><ranking time=\"30\"/><chaser/><Hills/></Level>"
      "<Level number=\"1\"><chaser speed=\"9\"/></Level><background/></w>";
  // The load fails on the count of levels, but what was read stays available through the getters,
  // which the checks below rely on.
  EXPECT_FALSE(reader.loadWorldText(text, "small.xml"));  // two levels, not twenty
  ASSERT_EQ(reader.countOfObjectiveArray(), 2);
  auto first = reader.GetObjectAtIndexOfObjectiveArray(0);
  EXPECT_EQ(first->timeForRanking(), 30);
  EXPECT_EQ(first->coinForRanking(), 0);  // "coins" missing
  EXPECT_EQ(first->chaserSpeed(), 0);
  EXPECT_EQ(reader.GetObjectAtIndexOfObjectiveArray(1)->chaserSpeed(), 9);  // the repeat got its own objective
  // Only the first level has a Hills element, so there are fewer paths than objectives, and the
  // same index need not mean the same level in both arrays. The empty element still makes a path,
  // with no points.
  ASSERT_EQ(reader.countOfPathsArray(), 1);
  EXPECT_EQ(reader.GetObjectAtIndexOfPathsArray(0)->getPathPointCount(), 0);
  EXPECT_EQ(reader.getBackImageOfStage(), "");  // a "background" without "image" names none
  // Nothing past what was read is handed out.
  EXPECT_EQ(reader.GetObjectAtIndexOfObjectiveArray(2), nullptr);
  EXPECT_EQ(reader.GetObjectAtIndexOfPathsArray(1), nullptr);
  EXPECT_EQ(reader.GetObjectAtIndexOfPathsArray(-1), nullptr);
}

TEST_F(DataManagerTest, BrokenFilesAndLevelsAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;           // in the logged error
    std::vector<int> badLevels;   // empty: every level refused
    std::vector<int> goodLevels;  // levels that stay playable
  };
  // Starts from an accepted file and changes one thing, so the refusal can be laid to that change.
  auto with = [](std::function<void(WorldSpec&)> edit) {
    WorldSpec s;
    edit(s);
    return makeWorld(s);
  };
  // A fault in the file as a whole refuses it entirely, while one in a single level leaves its
  // neighbours playable. 4294967296 is 2 to the 32nd and would shrink to 0 in 32 bits, a value
  // that looks valid, so it has to be refused before it is stored. inf reads as integer 0 by the
  // parse rules, so the reader needs a check for finite numbers as well.
  const std::vector<Case> cases{
      {"syntax error", makeWorld({}).substr(0, 900) + "<Hill y=\"1\"", "not readable XML", {1, 20}, {}},
      {"19 levels", with([](WorldSpec& s) { s.levels = 19; }), "19 \"Level\" elements", {1, 19}, {}},
      {"21 levels", with([](WorldSpec& s) { s.levels = 21; }), "21 \"Level\" elements", {1, 20}, {}},
      {"level number 0",
       with([](WorldSpec& s) { s.number = [](int i) { return i == 4 ? 0 : i; }; }),
       "level 4: \"Level\" \"number\" is not 1..20",
       {4},
       {1, 3, 5, 20}},
      {"level number 21",
       with([](WorldSpec& s) { s.number = [](int i) { return i == 20 ? 21 : i; }; }),
       "is not 1..20: \"21\"",
       {20},
       {1, 19}},
      {"short path", with([](WorldSpec& s) { s.hills = 5; }), "a path of 5 hill points", {1, 20}, {}},
      {"overflowing speed",
       with([](WorldSpec& s) { s.extra = [](int i) { return i == 7 ? "<chaser speed=\"4294967296\"/>" : ""; }; }),
       "does not fit an integer: \"4294967296\"",
       {7},
       {6, 8}},
      {"more hill points than play holds",
       with([](WorldSpec& s) { s.hills = DataManager::kMaxPathPoints + 1; }),
       "more than 2048 hill points",
       {1, 20},
       {}},
      {"speed of inf",
       with([](WorldSpec& s) { s.extra = [](int i) { return i == 9 ? "<chaser speed=\"inf\"/>" : ""; }; }),
       "\"chaser\" \"speed\" is not a finite number",
       {9},
       {8, 10}},
      {"spikes of -NaN",
       with([](WorldSpec& s) { s.extra = [](int i) { return i == 2 ? "<spikes count=\" -NaN\"/>" : ""; }; }),
       "not a finite number",
       {2},
       {1, 3}},
      {"negative time",
       with([](WorldSpec& s) { s.extra = [](int i) { return i == 5 ? "<ranking time=\"-1\" coins=\"3\"/>" : ""; }; }),
       "\"ranking\" \"time\" is negative",
       {5},
       {4, 6}},
      {"file over the size limit",
       with([](WorldSpec& s) { s.prologue = "<!--" + std::string(DataManager::kMaxWorldFileBytes, ' ') + "-->"; }),
       "bytes a world file may have",
       {1, 20},
       {}},
      {"entity declaration",
       with([](WorldSpec& s) {
         // Were the entity expanded, level 1 would get 9999 spikes; the last loop of this test
         // checks that no objective does.
         s.prologue = "<!DOCTYPE world [<!ENTITY e \"9999\">]>\n";
         s.extra = [](int i) { return i == 1 ? "<spikes count=\"&e;\"/>" : ""; };
       }),
       "document type declaration is not allowed",
       {1, 20},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearLog();
    DataManager r;
    EXPECT_FALSE(r.loadWorldText(c.text, "world9.xml"));
    EXPECT_TRUE(logged("world9.xml")) << "the error names the file";
    EXPECT_TRUE(logged(c.reason));
    for (int l : c.badLevels) EXPECT_FALSE(r.isLevelValid(l)) << "level " << l;
    // loadWorldText() answers false even if a single level is bad, so the verdict on one level has
    // to come from isLevelValid().
    for (int l : c.goodLevels) EXPECT_TRUE(r.isLevelValid(l)) << "level " << l;
    for (int i = 0; i < r.countOfObjectiveArray(); ++i)
      EXPECT_NE(r.GetObjectAtIndexOfObjectiveArray(i)->numOfSpikes(), 9999);
  }
}

TEST_F(DataManagerTest, APathAtTheHillPointLimitIsPlayable) {
  WorldSpec spec;
  // 2048 points is the greatest length accepted; one more is refused in the cases above.
  spec.hills = DataManager::kMaxPathPoints;
  EXPECT_TRUE(reader.loadWorldText(makeWorld(spec), "world9.xml"));
  EXPECT_EQ(reader.GetObjectAtIndexOfPathsArray(19)->getPathPointCount(), DataManager::kMaxPathPoints);
}

TEST_F(DataManagerTest, ASettingBeforeTheFirstLevelRefusesTheFileAStrayHillIsSkipped) {
  // A setting that belongs to no level: the file is refused as a whole.
  for (const char* setting : {"<chaser speed=\"5\" speedincrease=\"9\"/>", "<spikes count=\"7\"/>",
                              "<ranking time=\"1\" coins=\"2\"/>", "<amountOfCoins count=\"3\"/>"}) {
    SCOPED_TRACE(setting);
    WorldSpec spec;
    // head lands inside the world element but before level 1, where there is no objective yet to
    // take the setting.
    spec.head = setting;
    // Without this the message from the previous setting would satisfy the check below.
    platform::clearLog();
    DataManager fresh;
    EXPECT_FALSE(fresh.loadWorldText(makeWorld(spec), "world9.xml"));
    EXPECT_TRUE(logged("comes before the first \"Level\""));
    EXPECT_FALSE(fresh.isLevelValid(1));
  }
  // A hill point before any "Hills" changes nothing and the file loads.
  WorldSpec spec;
  spec.head = "<Hill y=\"77\"/>";
  DataManager fresh;
  ASSERT_TRUE(fresh.loadWorldText(makeWorld(spec), "world9.xml"));
  EXPECT_TRUE(logged("before the first \"Hills\" is skipped"));
  for (int l = 1; l <= 20; ++l) EXPECT_TRUE(fresh.isLevelValid(l)) << "level " << l;
  auto path = fresh.GetObjectAtIndexOfPathsArray(0);
  // Six points starting at (-500, 0) show that the stray 77 neither became a point nor pushed the
  // others 300 to the right.
  ASSERT_EQ(path->getPathPointCount(), 6);
  EXPECT_EQ(path->getHillKeyPoint(0), PathPoint(-500, 0));
}

TEST_F(DataManagerTest, InfiniteHeightRefusesOnlyItsLevel) {
  WorldSpec s;
  // One more than the shortest path, so level 2 would still be long enough if the point were
  // merely dropped; the refusal must come from the height itself.
  s.hills = 7;
  std::string text = makeWorld(s);
  // Level 2's third hill point.
  size_t at = 0;
  // Searching from at + 1 steps past the match before, so the second pass ends in level 2. Each
  // level has a height of 20 once, at its third point.
  for (int n = 0; n < 2; ++n) at = text.find("<Hill y=\"20\"", at + 1);
  ASSERT_NE(at, std::string::npos);
  // 12 characters cover the tag up to and including the quote after 20, so its closing slash
  // stays. 1e999 is beyond the range of a float.
  text.replace(at, 12, "<Hill y=\"1e999\"");
  EXPECT_FALSE(reader.loadWorldText(text, "world9.xml"));
  EXPECT_TRUE(logged("hills 2"));
  EXPECT_TRUE(reader.isLevelValid(1));
  EXPECT_FALSE(reader.isLevelValid(2));
  EXPECT_TRUE(reader.isLevelValid(3));
}

TEST_F(DataManagerTest, LoadsTheWorldFileByNumberAndRefusesAMissingOne) {
  testsupport::TempFolder dir;
  testsupport::writeFile(dir.file("world3.xml"), makeWorld({}));
  // loadWorldData(3) looks for world3.xml under the resource directory, so the override points it
  // at the file just written.
  platform::setResourceDirectoryOverride(dir.path());
  auto& shared = DataManager::sharedManager();
  EXPECT_TRUE(shared.loadWorldData(3));
  EXPECT_EQ(shared.countOfObjectiveArray(), 20);
  EXPECT_EQ(&shared, &DataManager::sharedManager());

  platform::clearLog();
  // The failing load uses its own reader, leaving the twenty levels of the shared one alone.
  DataManager other;
  EXPECT_FALSE(other.loadWorldData(4));
  EXPECT_TRUE(logged("world4.xml"));
  EXPECT_FALSE(other.isLevelValid(1));
  EXPECT_EQ(other.GetObjectAtIndexOfObjectiveArray(0), nullptr);
  EXPECT_FALSE(other.loadWorldData(7));
  EXPECT_FALSE(other.loadWorldData(0));

  DataManager::releaseDataManager();
  auto& fresh = DataManager::sharedManager();
  EXPECT_EQ(fresh.countOfObjectiveArray(), 0);
  EXPECT_EQ(fresh.countOfPathsArray(), 0);
  EXPECT_EQ(fresh.getBackImageOfStage(), "");
}

TEST_F(DataManagerTest, EveryShippedWorldReadsCleanly) {
  // Reads the real resources instead of made-up text; TearDown() clears the override for the tests
  // that follow.
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  for (int w = 1; w <= 6; ++w) {
    DataManager r;
    EXPECT_TRUE(r.loadWorldData(w)) << "world " << w;
    for (int l = 1; l <= 20; ++l) EXPECT_TRUE(r.isLevelValid(l)) << "world " << w << " level " << l;
  }
}

}  // namespace
