/*
 * Holds two readers of outside data to their limits: whole files read under a byte bound, and JSON
 * numbers kept within a range. Each test walks a table of cases. Refusals must explain themselves,
 * the file reader through a message it hands back, the JSON reader through the log, which is
 * cleared before each case so an earlier message can't satisfy a later check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BoundedFile.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using platform::BoundedFile;
using platform::JsonFields;
using Status = BoundedFile::Status;

namespace {

TEST(BoundedFileTest, ReadsUpToTheBoundAndRefusesWhatIsNotAFileOrLarger) {
  testsupport::TempFolder dir;
  // Every read below allows 1000 bytes, so these two files sit exactly on the bound and one byte
  // past it.
  dir.write("at.txt", std::string(1000, 'a'));
  dir.write("over.txt", std::string(1001, 'a'));
  dir.write("empty.txt", "");
  dir.write("sub/x", "x");
  struct Case {
    std::string path;
    Status status;
    size_t size;
    const char* why;  // in the message, with the path
  };
  const Case cases[] = {
      {dir.file("at.txt"), Status::Ok, 1000, ""},
      {dir.file("empty.txt"), Status::Ok, 0, ""},
      {dir.file("over.txt"), Status::TooLarge, 0, "larger than the 1000 bytes"},
      // Endless: a device has no size to look at first.
      {"/dev/zero", Status::TooLarge, 0, "larger than"},
      {dir.file("sub"), Status::NotAFile, 0, "is a folder"},
      {dir.file("none.txt"), Status::Missing, 0, "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting from "old" shows that a refused read also empties the text: for none.txt the size
    // must drop from 3 to 0.
    std::string text = "old", why;
    EXPECT_EQ(BoundedFile::read(c.path, 1000, text, why), c.status);
    EXPECT_EQ(text.size(), c.size);
    if (c.status != Status::Ok) {
      EXPECT_NE(why.find(c.path), std::string::npos) << why;
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::vector<uint8_t> bytes;
    EXPECT_EQ(BoundedFile::read(c.path, 1000, bytes, why), c.status);
    EXPECT_EQ(bytes.size(), c.size);
  }
}

TEST(JsonFieldsTest, ANumberOutsideItsRangeOrOfTheWrongTypeIsLoggedAndReplaced) {
  platform::setLogQuiet(true);
  struct Case {
    const char* json;
    int64_t lo, hi;
    int64_t expected;
    bool logged;
  };
  // The fallback is -1, so for the field holding -1 only the logged column tells a refusal from an
  // accepted value. An absent field falls back silently, and 7.0 counts as an integer because it
  // has no fraction.
  const Case cases[] = {
      {R"({"n": 7})", 0, 10, 7, false},
      {R"({"n": 7.0})", 0, 10, 7, false},
      {R"({})", 0, 10, -1, false},
      {R"({"n": 11})", 0, 10, -1, true},
      {R"({"n": -1})", 0, 10, -1, true},
      {R"({"n": 7.5})", 0, 10, -1, true},
      {R"({"n": "7"})", 0, 10, -1, true},
      {R"({"n": 9223372036854775807})", 0, INT32_MAX, -1, true},
      {R"({"n": 18446744073709551615})", INT64_MIN, INT64_MAX, -1, true},
      {R"({"n": 1e300})", INT64_MIN, INT64_MAX, -1, true},
      {R"({"n": -1e300})", INT64_MIN, INT64_MAX, -1, true},
      {R"({"n": 9223372036854775807})", INT64_MIN, INT64_MAX, INT64_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    platform::clearLog();
    EXPECT_EQ(JsonFields::integer(nlohmann::json::parse(c.json), "n", c.lo, c.hi, -1, "f.json"), c.expected);
    EXPECT_EQ(testsupport::logged("f.json", "\"n\""), c.logged);
  }
  platform::clearLog();
  // Replaced, not clamped: clamping 1e300 to this range would give 100.
  EXPECT_EQ(JsonFields::number(nlohmann::json::parse(R"({"p": 1e300})"), "p", 0, 100, 0, "f.json"), 0);
  EXPECT_TRUE(testsupport::logged("f.json", "\"p\""));
  EXPECT_EQ(JsonFields::number(nlohmann::json::parse(R"({"p": 42.5})"), "p", 0, 100, 0, "f.json"), 42.5);
  platform::setLogQuiet(false);
}

}  // namespace
