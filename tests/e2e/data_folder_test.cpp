// The whole program where its data folder meets the outside world: a
// folder it must not use, no home to put one in, a path past the system's
// limits, a store locked by another program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProgramRun;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Each refused before anything is written, once, with what to do instead.
TEST(DataFolderTest, AFolderThatIsNotSafeOrNotThereIsRefusedAtStart) {
  struct Case {
    const char* what;
    bool needsRoot;  // to give a folder to another user, or to be a user without a home
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"a data folder every user can write", false, 1, "other users can write it (mode 0777)"},
      {"a data folder of another user", true, 1, "belongs to user 54321"},
      {"no HOME and no home in the password database", true, 1,
       "HOME is unset and the password database has no home for user 54321"},
      {"a --data-dir longer than the system allows", false, 2, "--data-dir: the path is longer than the system allows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;
    const std::string what = c.what;
    const bool noHome = what.starts_with("no HOME");
    // The user without a home is made by setpriv, run in the game's place.
    auto made = noHome ? std::make_unique<testsupport::ProgramRunner>("/usr/bin/setpriv")
                       : std::make_unique<testsupport::ProgramRunner>();
    testsupport::ProgramRunner& runner = *made;
    const fs::path data = runner.file("data");
    std::vector<std::string> args{"--offscreen", "--frames", "5"};
    if (what.starts_with("a data folder every")) {
      fs::permissions(data, fs::perms::all);
    } else if (what.starts_with("a data folder of")) {
      ASSERT_EQ(::chown(data.c_str(), 54321, 54321), 0);
    } else if (noHome) {
      // A user the password database does not know, without HOME or XDG_DATA_HOME.
      runner.setEnv("SDL_VIDEODRIVER", "offscreen");
      runner.setEnv("HOME", "");
      runner.setEnv("XDG_DATA_HOME", "");
      args.insert(args.begin(), {"--reuid=54321", "--regid=54321", "--clear-groups", QUIMBLE_BINARY});
    } else {
      args.insert(args.begin(), {"--data-dir", std::string(100'000, 'd')});
    }
    const ProgramRun run = runner.run(args);
    EXPECT_EQ(run.status, c.status) << run.output();
    EXPECT_EQ(count(run.output(), c.said), 1u) << run.output();
    EXPECT_NE(run.output().find("--data-dir DIR"), std::string::npos) << "what to do instead\n" << run.output();
    EXPECT_FALSE(fs::exists(data / "userdefaults.sqlite")) << "nothing was kept there";
  }
}

// Another program holds the store's write lock for the whole run: the game
// plays on, tells the player once, and a SIGTERM still ends it at once.
TEST(DataFolderTest, AStoreLockedByAnotherProgramNeitherStallsTheGameNorItsEnd) {
  testsupport::ProgramRunner first;
  ASSERT_EQ(first.run("--offscreen --frames 5").status, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(first.file("data/userdefaults.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Played through with the lock held all along: told once, ends well.
  const ProgramRun played = first.run("--offscreen --frames 60");
  EXPECT_EQ(played.status, 0) << played.output();
  EXPECT_EQ(count(played.output(), "Progress cannot be saved"), 1u) << played.output();

  // SIGTERM three seconds in; a game still running eight seconds later is killed.
  testsupport::ProgramRunner runner("/usr/bin/timeout");
  runner.setEnv("SDL_VIDEODRIVER", "offscreen");
  runner.setEnv("ALSOFT_DRIVERS", "null");
  runner.setEnv("MESA_SHADER_CACHE_DISABLE", "true");
  const ProgramRun run = runner.run(std::vector<std::string>{"--preserve-status", "-k", "8", "-s", "TERM", "3",
                                                             QUIMBLE_BINARY, "--data-dir", first.file("data"),
                                                             "--offscreen", "--frames", "100000000"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // timeout ends itself with the signal that ended the game.
  EXPECT_TRUE(run.signal != SIGKILL && run.status != 128 + SIGKILL) << "SIGTERM did not end the game\n" << run.output();
}

}  // namespace
