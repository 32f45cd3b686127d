// The whole program against damaged resources and outputs it cannot write:
// each is named and refused with a non-zero exit status, never a crash and
// never a report of success.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProgramRun;

// googletest builds a new fixture for each test, so every test has its own runner and folder; runs
// within one test share them.
class DamagedInputTest : public ::testing::Test {
 protected:
  ProgramRun quimble(const std::string& args) { return runner.run(args); }

  // A resource folder of links to the built resources, with `name` replaced
  // by `content` (or left out when `content` is empty).
  fs::path resourcesWith(const std::string& name, const std::string& content) {
    fs::path res = dir / "resources";
    // The folder is made anew on each call, so the damage of one case does not carry over to the
    // next. remove_all() deletes the links themselves, not the built resources they point to.
    fs::remove_all(res);
    fs::create_directories(res);
    // The replaced file must not be linked: writing to it below would go through the link and
    // overwrite the built resource.
    for (const auto& entry : fs::directory_iterator(QUIMBLE_RESOURCES))
      if (entry.path().filename() != name) fs::create_symlink(entry.path(), res / entry.path().filename());
    if (!content.empty()) std::ofstream(res / name, std::ios::binary) << content;
    return res;
  }

  static std::string slurp(const fs::path& p) { return testsupport::readFile(p.string()); }

  testsupport::ProgramRunner runner;
  // Initialised from runner, so it has to stay declared after it: members are built in order of
  // declaration.
  const fs::path dir = runner.folder().path();
};

// Returns the text unchanged when `from` does not occur. A case built on it would then run with
// sound resources and fail on its exit status.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(DamagedInputTest, CheckResourcesNamesAndRefusesEveryDamagedFile) {
  const std::string world = slurp(fs::path(QUIMBLE_RESOURCES) / "world1.xml");
  const std::string option = slurp(fs::path(QUIMBLE_RESOURCES) / "option.plist");
  // The world cases are edits of this text; were it empty, resourcesWith() would leave the file
  // out and they would test a missing file instead.
  ASSERT_FALSE(world.empty());
  ASSERT_NE(world.find("<Hill y="), std::string::npos);
  std::string manyHills;
  // 2100 added points exceed the 2048 the message must name, however many the world has of its
  // own.
  for (int i = 0; i < 2100; ++i) manyHills += "<Hill y=\"100\"/>";
  // A binary list whose only object is an array holding itself.
  const std::string selfHolding = std::string("bplist00\xA1\x00", 10) + std::string("\x08", 1) + std::string(6, '\0') +
                                  std::string("\x01\x01", 2) + std::string(7, '\0') + "\x01" + std::string(8, '\0') +
                                  std::string(7, '\0') + "\x0A";
  struct Case {
    const char* what;
    const char* file;
    std::string content;  // empty: the file is missing
    // Text the output must contain besides the file's name, so that a refusal for another reason
    // does not pass.
    const char* logged;
  };
  // The oversized world carries 5 << 20 = 5,242,880 characters inside an XML comment, so it stays
  // well formed and its size is the reason left to refuse it.
  const Case cases[] = {
      {"settings defaults missing", "option.plist", "", "option.plist"},
      {"settings defaults a self-holding binary list", "option.plist", selfHolding, "contains itself"},
      {"settings defaults without a rocket price", "option.plist",
       replaceFirst(option, "<key>buypowerupitem10</key>", "<key>somethingelse</key>"), "buypowerupitem10"},
      {"sprite frames a self-holding binary list", "option_frames.plist", selfHolding, "option_frames.plist"},
      {"more hill points than play holds", "world1.xml", replaceFirst(world, "<Hill y=", manyHills + "<Hill y="),
       "2048"},
      {"a world file over the size limit", "world1.xml",
       replaceFirst(world, "<world ", "<!--" + std::string(5u << 20, 'x') + "--><world "), "bytes"},
      {"a chaser speed of inf", "world1.xml", replaceFirst(world, "speed=\"140\"", "speed=\"inf\""), "finite"},
      {"a negative ranking time", "world1.xml", replaceFirst(world, "time=\"90\"", "time=\"-90\""), "negative"},
  };
  for (const auto& c : cases) {
    // Adds the case's name to a failure message, as all the cases share the same expectations.
    SCOPED_TRACE(c.what);
    const fs::path res = resourcesWith(c.file, c.content);
    const ProgramRun r = quimble("--resources " + res.string() + " --check-resources");
    EXPECT_EQ(r.status, 1) << r.output();
    EXPECT_NE(r.output().find(c.file), std::string::npos) << r.output();
    EXPECT_NE(r.output().find(c.logged), std::string::npos) << r.output();
    // "all " begins the line that reports success ("all 0 resources load"); a refused run must not
    // print that as well.
    EXPECT_EQ(r.output().find("all "), std::string::npos) << r.output();
  }
  // The same folder with nothing damaged passes.
  const ProgramRun good = quimble("--resources " + resourcesWith("none", "").string() + " --check-resources");
  // The control for the loop above: a folder of links is accepted as such, so the refusals come
  // from the damage.
  EXPECT_EQ(good.status, 0) << good.output();
}

// An empty or cut manifest once passed ("all 0 resources load"), and so did
// a half string table whose reader logged "unterminated string".
TEST_F(DamagedInputTest, CheckResourcesFailsOnACutManifestOrAReaderThatComplains) {
  const std::string manifest = slurp(fs::path(QUIMBLE_RESOURCES) / "manifest.txt");
  const std::string strings = slurp(fs::path(QUIMBLE_RESOURCES) / "English.strings");
  // The case without one world removes exactly this line; if the manifest words it differently,
  // stop here rather than test an undamaged manifest.
  ASSERT_NE(manifest.find("xml world3.xml\n"), std::string::npos);
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    const char* logged;
  };
  // The half string table relies on the cut at size / 2 falling inside a string, which is what
  // makes the reader log "unterminated".
  const Case cases[] = {
      {"an empty manifest", "manifest.txt", "", "lacks"},
      {"a 20-byte manifest", "manifest.txt", manifest.substr(0, 20), "lacks"},
      {"a manifest without one world", "manifest.txt", replaceFirst(manifest, "xml world3.xml\n", ""),
       "lacks xml \"world3.xml\""},
      {"half a string table", "English.strings", strings.substr(0, strings.size() / 2), "unterminated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path res = resourcesWith(c.file, "");
    // Written here because resourcesWith() takes empty content to mean a missing file, while the
    // first case needs a manifest that exists with 0 bytes.
    std::ofstream(res / c.file, std::ios::binary) << c.content;
    const ProgramRun r = quimble("--resources " + res.string() + " --check-resources");
    EXPECT_EQ(r.status, 1) << r.output();
    EXPECT_NE(r.output().find(c.logged), std::string::npos) << r.output();
    EXPECT_EQ(r.output().find("all "), std::string::npos) << r.output();
  }
}

// An endless or huge --script or --config once grew the game until memory
// ran out; a folder was taken silently. Each is a bad option now.
TEST_F(DamagedInputTest, AScriptOrSettingsFileThatCannotBeTakenIsABadOption) {
  fs::create_directories(dir / "folder");
  // 17 << 20 is 17,825,792 bytes, too much for a settings file. A script has a higher bound:
  // ALongScriptStillRuns passes one of 50 MB.
  std::ofstream(dir / "huge.conf") << std::string(17u << 20, '#');
  struct Case {
    const char* what;
    std::string option, file;
    const char* logged;
  };
  // /dev/zero never reaches an end, so those two runs finish only because reading stops at a
  // bound.
  const Case cases[] = {
      {"an endless script", "--script", "/dev/zero", "is larger than"},
      {"an endless settings file", "--config", "/dev/zero", "is larger than"},
      {"a settings file over the bound", "--config", (dir / "huge.conf").string(), "is larger than"},
      {"a folder as the script", "--script", (dir / "folder").string(), "is a folder"},
      {"a folder as the settings file", "--config", (dir / "folder").string(), "is a folder"},
      {"a missing script", "--script", (dir / "none.txt").string(), "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun r = quimble("--offscreen --frames 5 " + c.option + " " + c.file);
    // A bad option exits with 2, unlike damaged resources and failed outputs, which exit with 1.
    EXPECT_EQ(r.status, 2) << r.output();
    // The path and the reason must stand side by side, as in "/dev/zero is larger than".
    EXPECT_NE(r.output().find(c.file + " " + c.logged), std::string::npos) << r.output();
  }
}

TEST_F(DamagedInputTest, ALongScriptStillRuns) {
  {
    // The inner block closes the stream, so the whole script is on disk before its size is checked
    // and the game reads it.
    std::ofstream script(dir / "long.txt");
    const std::string line = "# " + std::string(97, '-') + "\n";
    for (int i = 0; i < 500000; ++i) script << line;  // 50 MB
    script << "wait 3\nquit\n";
  }
  // Each line is 2 + 97 + 1 = 100 bytes, so 500,000 of them make exactly 50,000,000; the two
  // commands at the end add the 12 bytes that take it over.
  ASSERT_GT(fs::file_size(dir / "long.txt"), 50'000'000u);
  const ProgramRun r = quimble("--offscreen --frames 100 --script " + (dir / "long.txt").string());
  EXPECT_EQ(r.status, 0) << r.output();
}

TEST_F(DamagedInputTest, ADamagedSettingsFileAtStartIsLoggedAndTheGamePlaysOn) {
  // Damage to this same file makes --check-resources exit with 1; a normal run has to name the
  // file in its output and still end with 0.
  const fs::path res = resourcesWith("option.plist", std::string("bplist00\xD1\x05\x06", 11));
  const ProgramRun r = quimble("--resources " + res.string() + " --offscreen --frames 30");
  EXPECT_EQ(r.status, 0) << r.output();
  EXPECT_NE(r.output().find("option.plist"), std::string::npos) << r.output();
}

TEST_F(DamagedInputTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  // The temporary stream is closed at the end of this statement, so the script is complete before
  // the first run.
  std::ofstream(dir / "shot.txt") << "wait 3\nscreenshot /dev/full\nquit\n";
  struct Case {
    const char* what;
    std::string args;
  };
  // /dev/full opens normally and fails on writing, so a program that checks only the open would
  // miss it. The last case fails at the open instead, as its folder does not exist.
  const Case cases[] = {
      {"--screenshot", "--frames 5 --screenshot /dev/full"},
      {"--report", "--frames 5 --report /dev/full"},
      {"the script's screenshot", "--script " + (dir / "shot.txt").string()},
      {"a folder that does not exist", "--frames 5 --screenshot " + (dir / "no" / "such" / "a.png").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun r = quimble("--offscreen " + c.args);
    EXPECT_EQ(r.status, 1) << r.output();
    EXPECT_NE(r.output().find("could not be written"), std::string::npos) << r.output();
  }
}

TEST_F(DamagedInputTest, ASecondGameOnTheSameDataFolderIsTurnedAway) {
  // The running copy's lock, held here the way the game holds it.
  const int held = ::open((dir / "data").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  // flock() locks belong to the open file, so the game's own open of the folder conflicts with
  // this one. LOCK_NB makes a lock already taken fail the test at once instead of hanging it.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const ProgramRun second = quimble("--offscreen --frames 5");
  EXPECT_EQ(second.status, 1) << second.output();
  EXPECT_NE(second.output().find("already running with the data folder " + (dir / "data").string()), std::string::npos)
      << second.output();
  // No game has run in this folder yet, so the database could only come from the copy that was
  // turned away.
  EXPECT_FALSE(fs::exists(dir / "data" / "userdefaults.sqlite")) << "the second copy touched nothing";
  ::close(held);
  // Closing the descriptor gave up the lock. The same command now succeeds, which shows that the
  // lock alone caused the refusal.
  const ProgramRun alone = quimble("--offscreen --frames 5");
  EXPECT_EQ(alone.status, 0) << alone.output();
}

}  // namespace
