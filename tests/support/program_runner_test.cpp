// The program runner: what a child printed reaches the test stream by
// stream, its status or the signal that ended it, its arguments and
// environment as given, and a program that cannot start is a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/ProgramRunner.h"

using testsupport::ProgramRun;
using testsupport::ProgramRunner;

namespace {

TEST(ProgramRunnerTest, StatusStreamsAndSignalOfAShellChild) {
  ProgramRunner sh("/bin/sh");
  struct Case {
    const char* script;
    int status, signal;
    const char *out, *err;
  };
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", 3, 0, "out\n", "err\n"},
      {"printf '%s|%s' \"$0\" \"$1\"", 0, 0, "a b|c", ""},  // arguments stay whole, no shell between
      {"kill -TERM $$", -1, 15, "", ""},
      {"read line; echo \"[$line]\"", 0, 0, "[]\n", ""},  // stdin is empty, never the test's own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramRun r = sh.run(std::vector<std::string>{"-c", c.script, "a b", "c"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.signal, c.signal);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(ProgramRunnerTest, AFullStreamDoesNotStallTheOther) {
  // More than a pipe holds on stderr, then stdout: read in turn, this would hang.
  ProgramRunner sh("/bin/sh");
  const ProgramRun r = sh.run(std::vector<std::string>{"-c", "head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.size(), 300000u);
  EXPECT_EQ(r.out.size(), 200000u);
  EXPECT_EQ(r.output().size(), 500000u);
}

TEST(ProgramRunnerTest, EnvironmentIsSetOverTheTestsOwn) {
  setenv("QUIMBLE_RUNNER_PROBE", "the test's", 1);
  ProgramRunner sh("/bin/sh");
  const std::vector<std::string> echo{"-c", "printf '%s/%s' \"$QUIMBLE_RUNNER_PROBE\" \"$QUIMBLE_RUNNER_OTHER\""};
  EXPECT_EQ(sh.run(echo).out, "the test's/");
  sh.setEnv("QUIMBLE_RUNNER_PROBE", "set");
  sh.setEnv("QUIMBLE_RUNNER_OTHER", "x");
  sh.setEnv("QUIMBLE_RUNNER_PROBE", "set again");
  EXPECT_EQ(sh.run(echo).out, "set again/x");
  // Once in the child's environment, not beside the test's own value.
  ProgramRunner env("/usr/bin/env");
  env.setEnv("QUIMBLE_RUNNER_PROBE", "set");
  std::string all = "\n";
  all += env.run("").out;
  EXPECT_NE(all.find("\nQUIMBLE_RUNNER_PROBE=set\n"), std::string::npos) << all;
  EXPECT_EQ(all.find("\nQUIMBLE_RUNNER_PROBE=the test's"), std::string::npos) << all;
  unsetenv("QUIMBLE_RUNNER_PROBE");
}

TEST(ProgramRunnerTest, DataFolderComesFirstAndLivesInTheWorkFolder) {
  ProgramRunner echo("/bin/echo");
  EXPECT_EQ(echo.run("one two").out, "one two\n");
  echo.setDataFolder("run/data");
  EXPECT_TRUE(std::filesystem::is_directory(echo.file("run/data")));
  EXPECT_EQ(echo.run("one").out, "--data-dir " + echo.file("run/data") + " one\n");
  echo.write("in/note.txt", "kept");
  EXPECT_EQ(echo.read("in/note.txt"), "kept");
}

TEST(ProgramRunnerTest, AProgramThatCannotStartIsAFailedRunNamingIt) {
  ProgramRunner missing("/nonexistent/quimble");
  const ProgramRun r = missing.run("--help");
  EXPECT_EQ(r.status, -1);
  EXPECT_NE(r.err.find("/nonexistent/quimble"), std::string::npos) << r.err;
}

TEST(ProgramRunnerTest, TheDefaultIsTheBuiltGameInItsOwnDataFolder) {
  ProgramRunner game;
  const ProgramRun r = game.run("--help");
  EXPECT_EQ(r.status, 0) << r.output();
  EXPECT_NE(r.output().find("--data-dir"), std::string::npos) << r.output();
  EXPECT_TRUE(std::filesystem::is_directory(game.file("data")));
}

}  // namespace
