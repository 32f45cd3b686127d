/*
 * Checks the build settings: their defaults, the form each value must have, loading from a file,
 * and what is logged on the way. The key table is the common source, so tests loop over it and
 * pick up new keys by themselves. Problems in a file do not make loading fail; they show up as
 * warnings, which the tests count in the captured log.
 */
#include "platform/BuildConfig.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Log.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using platform::BuildConfig;
namespace config = platform::config;

namespace {

class BuildConfigTest : public ::testing::Test {
 protected:
  // The log is process-wide, so it is emptied here to keep warnings from earlier tests out of the
  // counts.
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
  }
  // A test may install a sink that refers to its own local vector; removing it here keeps later
  // log lines from reaching a dead object.
  void TearDown() override {
    platform::setLogSink(nullptr);
    platform::setLogQuiet(false);
  }
  static int warningsMentioning(const std::string& a, const std::string& b = "") {
    return testsupport::loggedCount(a, b);
  }
  testsupport::TempFolder dir;
};

TEST_F(BuildConfigTest, DefaultsHaveTheFormOfRealSettings) {
  BuildConfig c;
  std::set<std::string> names;
  for (const auto& k : BuildConfig::keys()) {
    SCOPED_TRACE(k.name);
    // insert reports false in second when the name was already in the set, which is how a
    // duplicate is found.
    EXPECT_TRUE(names.insert(k.name).second) << "duplicate key";
    EXPECT_TRUE(BuildConfig::matchesForm(k, k.defaultValue));
    EXPECT_EQ(c.get(k.name), k.defaultValue);
  }
  EXPECT_EQ(c.get(config::kAnalyticsApiKey).size(), 20u);
  EXPECT_EQ(c.get(config::kFacebookAppId).size(), 15u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // port may vary.
  EXPECT_EQ(c.get(config::kProductHost).rfind("127.0.0.1:", 0), 0u);
}

TEST_F(BuildConfigTest, FormsAcceptOnlyTheirShape) {
  // Finds a key's description by name. An unknown name throws, so a mistaken row fails the test
  // loudly instead of being checked against some other key.
  auto key = [](const char* name) {
    for (const auto& k : BuildConfig::keys())
      if (std::string(name) == k.name) return k;
    throw std::runtime_error(name);
  };
  struct Case {
    const char* key;
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {config::kAnalyticsApiKey, "ABCDEFGHIJ0123456789", true},
      {config::kAnalyticsApiKey, "abcdefghij0123456789", false},  // lower case
      {config::kAnalyticsApiKey, "ABCDEFGHIJ012345678", false},   // 19
      {config::kCrashReportApiKey, "deadBEEF", true},
      {config::kCrashReportApiKey, "deadbeeg", false},
      {config::kFacebookAppId, "123456789012345", true},
      {config::kFacebookAppId, "12345678901234a", false},
      {config::kAttributionDevKey, "abcDEF1234567890abcdef", true},
      {config::kAttributionDevKey, "abcDEF1234567890abcde_", false},
      {config::kBannerPauseUnit, "abc-DEF_1234567890abcdefghijklmnopq", true},
      {config::kBannerPauseUnit, "abc+DEF/1234567890abcdefghijklmnopq", false},
      {config::kRewardsAppId, "0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {config::kRewardsAppId, "0f8fad5bd9cb-469f-a165-70867728950e-", false},
      {config::kProductHost, "api.example.com:8080", true},
      {config::kProductHost, "http://api.example.com", false},
      {config::kStorePageUrl, "https://example.com/a", true},
      {config::kStorePageUrl, "ftp://example.com/a", false},
      {config::kStoreAppId, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildConfig::matchesForm(key(c.key), c.value), c.ok) << c.key << " " << c.value;
}

TEST_F(BuildConfigTest, ExampleFileDocumentsEveryKeyWithItsDefault) {
  std::string example = std::string(QUIMBLE_SOURCE_DIR) + "/assets/config/quimble.conf.example";
  std::string text = testsupport::readFile(example);
  ASSERT_FALSE(text.empty());
  BuildConfig c;
  // Blanking every setting first means the values compared below must come from the file. A key
  // missing from the example would otherwise pass on its built-in default.
  for (const auto& k : BuildConfig::keys()) c.set(k.name, "");
  ASSERT_TRUE(c.loadFile(example));
  EXPECT_EQ(warningsMentioning("build settings", "line"), 0);
  for (const auto& k : BuildConfig::keys()) EXPECT_EQ(c.get(k.name), k.defaultValue) << k.name;
}

TEST_F(BuildConfigTest, FileOverridesDefaultsAndReportsBadLinesByPlace) {
  std::string path = dir.file("quimble.conf");
  testsupport::writeFile(path,
                         "# a comment\n"
                         "\n"
                         "product_host = 127.0.0.1:8123\n"
                         "  maker_host=\"127.0.0.1:8124\"  \n"
                         "no equals sign here\n"
                         "colour_scheme = blue\n"
                         "store_page_url = https://example.com/x#frag\n");
  BuildConfig c;
  ASSERT_TRUE(c.loadFile(path));
  EXPECT_EQ(c.get(config::kProductHost), "127.0.0.1:8123");
  // Spaces around the name and value are trimmed and the quotes removed.
  EXPECT_EQ(c.get(config::kMakerHost), "127.0.0.1:8124");
  // A # inside a value is kept; it does not start a comment there.
  EXPECT_EQ(c.get(config::kStorePageUrl), "https://example.com/x#frag");
  EXPECT_EQ(c.get(config::kFacebookAppId), "100000000000001");  // untouched keys keep their default
  EXPECT_EQ(warningsMentioning("quimble.conf, line 5"), 1);
  EXPECT_EQ(warningsMentioning("quimble.conf, line 6", "colour_scheme"), 1);

  // Asking for an unknown key gives an empty string and one warning rather than an error.
  EXPECT_EQ(c.get("no_such_key"), "");
  EXPECT_EQ(warningsMentioning("no_such_key"), 1);

  platform::clearLog();
  EXPECT_FALSE(c.loadFile(dir.file("missing.conf")));
  EXPECT_EQ(warningsMentioning("missing.conf"), 1);
  // A failed load leaves the values from the earlier file in place.
  EXPECT_EQ(c.get(config::kProductHost), "127.0.0.1:8123");
}

TEST_F(BuildConfigTest, ValuesNeverReachTheLog) {
  std::vector<std::string> seen;
  // Collects the log lines themselves, since this test must search their full text and not just
  // count them.
  platform::setLogSink([&](platform::LogLevel, const std::string& line) { seen.push_back(line); });
  const std::vector<std::string> secrets = {"ZZSECRETANALYTICS999", "cafe1234", "999999999999999",
                                            "notAValidKeyAtAllSecret", "SecretOfUnknownKey"};
  std::string path = dir.file("secret.conf");
  testsupport::writeFile(path, "analytics_api_key = " + secrets[0] + "\n" + "crash_report_api_key = " + secrets[1] +
                                   "\n" + "facebook_app_id = " + secrets[2] + "\n" +
                                   "attribution_dev_key = " + secrets[3] + "\n" +  // wrong form: warned
                                   "mystery = " + secrets[4] + "\n" +              // unknown: warned
                                   secrets[4] + "\n");                             // malformed: warned
  BuildConfig c;
  ASSERT_TRUE(c.loadFile(path));
  // A value of the wrong form is warned about but still stored as given.
  EXPECT_EQ(c.get(config::kAttributionDevKey), secrets[3]);
  // Reading is covered too: get must not log the value it returns.
  for (const auto& k : BuildConfig::keys()) c.get(k.name);
  // Three lines are faulty, so at least three warnings are due. Without this check the search
  // below would pass on an empty log.
  ASSERT_GE(seen.size(), 3u) << "the warnings were logged";
  for (const auto& line : seen)
    for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
}

}  // namespace
