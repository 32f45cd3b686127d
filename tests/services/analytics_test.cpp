/*
 * Checks that session starts, events and errors each add one JSON line to events.jsonl and one
 * entry to the service recorder. It also covers text that is not valid UTF-8, an empty key and a
 * data folder that cannot be written.
 */
#include "services/LocalAnalytics.h"

#include "service_test_support.h"
#include "testsupport/LogCapture.h"

namespace {
using services::Analytics;

class AnalyticsTest : public servicetest::ServiceTest {};

TEST_F(AnalyticsTest, EventsAndErrorsLandAsJsonLines) {
  auto& a = Analytics::shared();
  a.startSession("ABCDEFGHIJ0123456789");
  EXPECT_TRUE(a.isSessionStarted());
  a.logEvent("playPressed");
  // The quotes in the name have to be escaped in the file and come back unchanged when the line is
  // parsed.
  a.logEventWithParameters("sessionWithUserFBDetails", {{"userId", "1000001"}, {"userName", "Ann \"Q\" Lee"}});
  a.logError("Error starting multiplayer", "Error starting multiplayer", "dashboard failed");

  auto lines = jsonLines("events.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["session"], "started");
  EXPECT_EQ(lines[1]["event"], "playPressed");
  // An event logged without parameters leaves the field out rather than writing an empty object.
  EXPECT_FALSE(lines[1].contains("parameters"));
  EXPECT_EQ(lines[2]["event"], "sessionWithUserFBDetails");
  EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"userId", "1000001"}, {"userName", "Ann \"Q\" Lee"}}));
  EXPECT_EQ(lines[3]["error"], "Error starting multiplayer");
  EXPECT_EQ(lines[3]["message"], "Error starting multiplayer");
  EXPECT_EQ(lines[3]["failure"], "dashboard failed");
  // The value depends on when the test runs, so only its type is checked.
  for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
  EXPECT_EQ(calls("analytics"),
            (std::vector<std::string>{"startSession", "logEvent", "logEventWithParameters", "logError"}));
}

TEST_F(AnalyticsTest, BadTextStillMakesAReadableLine) {
  // Names built from player input (the quimble's name) may hold broken UTF-8.
  Analytics::shared().logEventWithParameters("ChoseNameForQuimble", {{"name", std::string("Q\xff\xfe")}});
  // Ends in the first byte of a two-byte UTF-8 sequence whose second byte is missing.
  Analytics::shared().logEvent(std::string("bad\xc3"));
  auto lines = jsonLines("events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // Only the readable beginning is compared; what stands in for the broken bytes is left open.
  EXPECT_EQ(lines[0]["parameters"]["name"].get<std::string>().substr(0, 1), "Q");
  EXPECT_EQ(lines[1]["event"].get<std::string>().substr(0, 3), "bad");
}

TEST_F(AnalyticsTest, NoKeyNoSession) {
  Analytics::shared().startSession("");
  EXPECT_FALSE(Analytics::shared().isSessionStarted());
  EXPECT_TRUE(logged("no API key"));
}

TEST_F(AnalyticsTest, UnwritableDataFolderIsLoggedOnceAndIgnored) {
  { std::ofstream(file("blocker")) << ""; }
  platform::setDataDirectory(file("blocker") + "/data");  // a folder under a file cannot exist
  platform::clearLog();
  Analytics::shared().logEvent("one");
  Analytics::shared().logEvent("two");
  // Two events fail to reach the file but produce one log line, so a long session does not flood
  // the log. Both are still recorded, as the next line shows.
  EXPECT_EQ(testsupport::loggedCount("cannot write", "events.jsonl"), 1);
  EXPECT_EQ(calls("analytics").size(), 2u);
}

}  // namespace
