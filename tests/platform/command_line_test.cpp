/*
 * Pins down which command lines are accepted and what they yield. Parsing hands back a result with
 * a success flag, options, an error text and an exit code, so refusals can be examined here like
 * any other value. The list form takes the arguments alone, while the argc/argv form has the
 * program name in front.
 */
#include <gtest/gtest.h>

#include "platform/CommandLine.h"

using platform::CommandLine;
using platform::DeviceProfile;

namespace {

TEST(CommandLineTest, DefaultsWithNoArguments) {
  auto r = CommandLine::parse(std::vector<std::string>{});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.options.device, DeviceProfile::IPad);
  // Minus one marks that no frame count was given. It can't be confused with a request, since
  // "--frames -1" is refused below.
  EXPECT_EQ(r.options.frames, -1);
  EXPECT_FALSE(r.options.seed);
  EXPECT_FALSE(r.options.offscreen);
  EXPECT_FALSE(r.options.playWorld);
}

TEST(CommandLineTest, ParsesEveryOption) {
  // With all options on one line, each must consume exactly its own values: two for --play, none
  // for --offscreen. Taking one too many or too few would misread whatever follows.
  const char* argv[] = {"quimble",
                        "--device",
                        "iphone-retina",
                        "--data-dir",
                        "/tmp/d",
                        "--resources",
                        "/r",
                        "--config",
                        "c.json",
                        "--offscreen",
                        "--frames",
                        "120",
                        "--seed",
                        "18446744073709551615",
                        "--script",
                        "s.txt",
                        "--screenshot",
                        "shot.png",
                        "--report",
                        "rep.json",
                        "--open-url",
                        "https://x.test/a?b=c",
                        "--from-notification",
                        "--check-resources",
                        "--play",
                        "6",
                        "20",
                        "--help"};
  auto r = CommandLine::parse(static_cast<int>(std::size(argv)), argv);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& o = r.options;
  EXPECT_EQ(o.device, DeviceProfile::IPhoneRetina);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.resources, "/r");
  EXPECT_EQ(o.config, "c.json");
  EXPECT_TRUE(o.offscreen);
  EXPECT_EQ(o.frames, 120);
  // The largest unsigned 64-bit value, which a signed or floating-point conversion would not keep
  // exactly.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.report, "rep.json");
  EXPECT_EQ(o.openUrl, "https://x.test/a?b=c");
  EXPECT_TRUE(o.fromNotification);
  EXPECT_TRUE(o.checkResources);
  EXPECT_EQ(o.playWorld, 6);
  EXPECT_EQ(o.playLevel, 20);
  EXPECT_TRUE(o.help);
  EXPECT_NE(CommandLine::helpText().find("--play W L"), std::string::npos);
}

// A path of `size` bytes made of short names.
std::string longPath(size_t size) {
  // Each piece is 8 bytes with a 7-letter name, so no single name gets near the name limit and
  // only the total length is put to the test. For 4095, 512 pieces make 4096 bytes and the cut
  // drops the last letter.
  std::string path;
  while (path.size() < size) path += "/ddddddd";
  return path.substr(0, size);
}

TEST(CommandLineTest, BadValuesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Numbers must be plain digits to the end and fit their type, so "12x", "+5" and the
  // eleven-digit frame count all fail. The --play rows step just outside worlds 1 to 6 and past
  // level 20.
  const std::vector<Case> cases = {
      {{"--device"}, "--device"},
      {{"--device", "android"}, "android"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", "99999999999"}, "--frames"},
      {{"--seed", "18446744073709551616"}, "--seed"},  // one past the largest
      {{"--seed", "+5"}, "--seed"},
      {{"--play", "1"}, "--play"},
      {{"--play", "0", "1"}, "world"},
      {{"--play", "7", "1"}, "world"},
      {{"--play", "1", "21"}, "level"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir", "/tmp/" + std::string(256, 'd')}, "longer than the system allows"},  // one name too long
      {{"--data-dir", longPath(4096)}, "longer than the system allows"},
      {{"--script", ""}, "--script"},
      {{"--fullscreen"}, "unknown option"},
      {{"level1"}, "unexpected argument"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    auto r = CommandLine::parse(c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
  // Right at the limits is still a folder.
  EXPECT_TRUE(CommandLine::parse({"--data-dir", longPath(4095)}).ok);
  // The name limit counts one path component, not the whole: this path is 260 bytes long, yet its
  // last name is exactly 255, one less than the refused one above.
  EXPECT_TRUE(CommandLine::parse({"--data-dir", "/tmp/" + std::string(255, 'd')}).ok);
}

}  // namespace
