/*
 * Checks the reader for .strings files, which hold quoted keys and values, and the lookup built on
 * it. Parsing is tested directly on bytes: good entries, broken ones and both UTF-16 byte orders.
 * Lookup goes through the shared table, which reads files from the resource directory. The fixture
 * points that directory at a temporary folder and resets the table before and after each test, so
 * that no table read in one test answers in another.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using platform::StringTable;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::setResourceDirectoryOverride(dir.path());
    StringTable::shared().reset();
  }
  void TearDown() override {
    StringTable::shared().reset();
    platform::setResourceDirectoryOverride("");
    platform::setLogQuiet(false);
  }
  testsupport::TempFolder dir;
};

TEST_F(StringTableTest, ReadsEntriesCommentsAndEscapes) {
  struct Case {
    const char* source;
    const char* key;
    const char* value;
  };
  // In the raw literals the backslashes reach the parser, while the ordinary ones contain real
  // newlines. The pair case joins two surrogates: 0x10000 + (0x3D << 10) + 0x200 is 0x1F600, which
  // is F0 9F 98 80 in UTF-8. A key standing alone has itself as value.
  const Case cases[] = {
      {R"("plain" = "Not enough coins";)", "plain", "Not enough coins"},
      {R"("quote" = "Say \"hi\"";)", "quote", "Say \"hi\""},
      {R"("slash" = "a\\b";)", "slash", "a\\b"},
      {R"("lines" = "one\ntwo\tthree";)", "lines", "one\ntwo\tthree"},
      {R"("bmp" = "caf\U00e9";)", "bmp", "café"},
      {R"("pair" = "\UD83D\UDE00";)", "pair", "\xF0\x9F\x98\x80"},
      {R"("utf8" = "金币不足";)", "utf8", "金币不足"},
      {"/* block\n comment */ \"c1\" = \"v1\"; // trailing\n", "c1", "v1"},
      {"  \"spaced\"\n  =\n  \"over lines\"  ;", "spaced", "over lines"},
      {"\"multi\" = \"first\nsecond\";", "multi", "first\nsecond"},
      {"unquoted_key = \"x\";", "unquoted_key", "x"},
      {"\"self\";", "self", "self"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    platform::clearLog();
    // Starts as the opposite of the expected result, so parse has to set it.
    bool clean = false;
    auto t = StringTable::parse(bytesOf(c.source), "case.strings", &clean);
    EXPECT_TRUE(clean);
    // The count is checked first because at() throws on a missing key.
    ASSERT_EQ(t.count(c.key), 1u);
    EXPECT_EQ(t.at(c.key), c.value);
    EXPECT_TRUE(platform::logLines().empty());
  }
}

TEST_F(StringTableTest, MalformedLinesAreLoggedAndTheRestIsStillRead) {
  const std::string source =
      "\"a\" = \"1\";\n"
      "\"b\" = \"2\"\n"  // line 2: no ';'
      "\"c\" = \"3\";\n"
      "\"d\" \"4\";\n"  // line 4: no '='
      "\"e\" = \"5\";\n"
      "\"f\" = \"never closed;\n";  // line 6: runs to the end
  bool clean = true;
  auto t = StringTable::parse(bytesOf(source), "broken.strings", &clean);
  EXPECT_FALSE(clean);
  EXPECT_EQ(t.at("a"), "1");
  EXPECT_EQ(t.at("c"), "3");
  EXPECT_EQ(t.at("e"), "5");
  EXPECT_EQ(t.count("f"), 0u);
  EXPECT_EQ(testsupport::loggedCount("broken.strings", "line 2"), 1);
  EXPECT_EQ(testsupport::loggedCount("broken.strings", "line 4"), 1);
  EXPECT_EQ(testsupport::loggedCount("broken.strings", "line 6"), 1);

  platform::clearLog();
  // An unclosed comment swallows the rest of the text. The entry before it is kept, and the fault
  // is logged once.
  auto comment = StringTable::parse(bytesOf("\"a\" = \"1\";\n/* not closed\n\"b\" = \"2\";"), "c.strings", &clean);
  EXPECT_FALSE(clean);
  EXPECT_EQ(comment.at("a"), "1");
  EXPECT_EQ(testsupport::loggedCount("c.strings"), 1);
}

TEST_F(StringTableTest, ReadsUtf16WithEitherByteOrder) {
  const std::u16string text = u"/* c */ \"coins\" = \"金币 \U0001F600\";\n";
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    // The two leading bytes are the byte order mark: FE FF for big endian, FF FE for little.
    std::vector<uint8_t> bytes = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    // Only the bytes within a unit change places. The emoji is two units, D83D then DE00, and
    // their order is the same either way.
    for (char16_t u : text) {
      uint8_t hi = static_cast<uint8_t>(u >> 8), lo = static_cast<uint8_t>(u & 0xFF);
      bytes.push_back(bigEndian ? hi : lo);
      bytes.push_back(bigEndian ? lo : hi);
    }
    auto t = StringTable::parse(bytes, "u16.strings");
    EXPECT_EQ(t.at("coins"), "金币 \xF0\x9F\x98\x80");
  }
}

TEST_F(StringTableTest, LooksUpTablesAmongTheResources) {
  // The file begins with a UTF-8 byte order mark, which must not become part of the first key.
  testsupport::writeFile(dir.file("English.strings"), "\xEF\xBB\xBF\"NO_COINS\" = \"You need more coins\";\n");
  auto& st = StringTable::shared();
  EXPECT_EQ(st.localizedString("NO_COINS", "English", ""), "You need more coins");
  EXPECT_EQ(st.localizedString("OTHER", "English", "fallback"), "fallback");
  EXPECT_EQ(st.localizedString("OTHER", "English", ""), "OTHER");  // the phone answers the key itself

  // Asked twice on purpose: the second lookup must remember that the table is missing and not log
  // it again.
  EXPECT_EQ(st.localizedString("NO_COINS", "Chinese", "fallback"), "fallback");
  EXPECT_EQ(st.localizedString("NO_COINS", "Chinese", "fallback"), "fallback");
  EXPECT_EQ(testsupport::loggedCount("Chinese.strings"), 1) << "a missing table is logged once, by name";
}

}  // namespace
