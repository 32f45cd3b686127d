#include "services/LocalCrashReporter.h"

#include <stdexcept>

#include "service_test_support.h"

namespace {
using namespace services;

class CrashReporterTest : public servicetest::ServiceTest {};

TEST_F(CrashReporterTest, UncaughtExceptionIsWrittenWithTheUserDictionary) {
  // The crash happens in a child process; it finds this folder through the
  // environment it inherits.
  const char* inherited = std::getenv("QUIMBLE_CRASH_TEST_DIR");
  std::string dir = inherited ? inherited : dir_;
  if (!inherited) setenv("QUIMBLE_CRASH_TEST_DIR", dir.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        if (dir != dir_) std::filesystem::remove_all(dir_);  // the child's own, unused
        platform::setDataDirectory(dir);
        CrashReporter::shared().start("9f3a7c1e", {{"myKey", "myObject"}}, false);
        // Escaping a noexcept function ends the program as an uncaught throw would.
        auto fail = [] { throw std::runtime_error("the hills ran out"); };
        [&]() noexcept { fail(); }();  // NOLINT(bugprone-exception-escape): the throw is the test
      },
      "");
  unsetenv("QUIMBLE_CRASH_TEST_DIR");
  std::ifstream in(dir + "/crashes.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["what"], "the hills ran out");
  EXPECT_EQ(j["userDictionary"], (nlohmann::json{{"myKey", "myObject"}}));
  EXPECT_EQ(line.find("9f3a7c1e"), std::string::npos);
}

TEST_F(CrashReporterTest, NoKeyNoReporting) {
  CrashReporter::shared().start("", {}, true);
  EXPECT_FALSE(CrashReporter::shared().isStarted());
  EXPECT_TRUE(logged("no API key"));
}

}  // namespace
