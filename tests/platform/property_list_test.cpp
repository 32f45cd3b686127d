/*
 * Reads property lists in XML and binary form, writes them back, and feeds the reader damaged
 * ones. Sound binary input comes either from the library's own writer or from objects put together
 * byte by byte, which also allows lists no writer would produce. Bad input must give an empty
 * result and a log line with the name of the list, so the tests clear the log before a read and
 * search it afterwards.
 */
#include "platform/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using platform::PlistValue;
using platform::PropertyList;
using namespace std::chrono;

namespace {

// Holds one entry or more of every kind the reader knows. It is also the source for the truncated
// file and for the binary list that gets damaged byte by byte.
const char* kOptionXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>buypowerupitem5</key><integer>900</integer>
  <key>offset</key><integer>-12</integer>
  <key>music</key><real>0.5</real>
  <key>lockforstage2</key><true/>
  <key>isentergame</key><false/>
  <key>QVName</key><string>Mÿ Quimble &amp; co</string>
  <key>since</key><date>2011-06-01T12:30:00Z</date>
  <key>blob</key><data>AAEC/w==</data>
  <key>frames</key><array><string>a.png</string><integer>3</integer></array>
  <key>nested</key><dict><key>x</key><real>1.25</real></dict>
</dict>
</plist>
)";

// Copies the full length of the string, so zero bytes inside a binary list are kept.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The binary form of an XML list, made by the library itself (empty when it
// cannot read the XML).
std::vector<uint8_t> libraryBinaryOf(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  // The library reports unreadable XML by leaving root null.
  if (!root) return {};
  char* bin = nullptr;
  uint32_t len = 0;
  plist_to_bin(root, &bin, &len);
  plist_free(root);
  if (!bin) return {};
  std::vector<uint8_t> out(bin, bin + len);
  // The buffer belongs to the library and must go back through its own free function, after the
  // bytes have been copied out.
  plist_to_bin_free(bin);
  return out;
}

class PropertyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
  }
  void TearDown() override {
    // The override and the quiet flag outlive the fixture, so they are put back here for the tests
    // that follow.
    platform::setResourceDirectoryOverride("");
    platform::setLogQuiet(false);
  }
  testsupport::TempFolder dir;
};

TEST_F(PropertyListTest, ReadsEveryKindFromXml) {
  auto v = PropertyList::readMemory(bytesOf(kOptionXml), "option.plist");
  // The checks below dereference the result, so the test has to stop here when nothing was read.
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isDictionary());
  EXPECT_EQ(*v->find("buypowerupitem5")->as<int64_t>(), 900);
  EXPECT_EQ(*v->find("offset")->as<int64_t>(), -12);
  EXPECT_EQ(*v->find("music")->as<double>(), 0.5);
  EXPECT_EQ(*v->find("lockforstage2")->as<bool>(), true);
  EXPECT_EQ(*v->find("isentergame")->as<bool>(), false);
  EXPECT_EQ(*v->find("QVName")->as<std::string>(), "Mÿ Quimble & co");
  // 1306931400 seconds after 1970 is 2011-06-01 12:30 UTC, the date in the XML.
  EXPECT_EQ(*v->find("since")->as<PlistValue::Date>(), system_clock::time_point(seconds(1306931400)));
  EXPECT_EQ(*v->find("blob")->as<PlistValue::Data>(), (PlistValue::Data{0, 1, 2, 255}));
  const auto* frames = v->find("frames")->as<PlistValue::Array>();
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ(*(*frames)[0].as<std::string>(), "a.png");
  EXPECT_EQ(v->find("nested")->find("x")->number(), 1.25);
  EXPECT_EQ(v->find("missing"), nullptr);
}

TEST_F(PropertyListTest, WrittenXmlAndBinaryReadBackTheSameTree) {
  // The values are picked to strain the round trip: 2^40 does not fit in 32 bits, 0.1 needs enough
  // digits to read back equal, and the angle brackets must be escaped in XML.
  PlistValue tree(PlistValue::Dictionary{
      {"i", int64_t{-5}},
      {"big", int64_t{1} << 40},
      {"r", 0.1},
      {"b", true},
      {"s", "héllo <world>"},
      {"t", system_clock::time_point(seconds(1700000000))},   // XML dates keep whole seconds
      {"old", system_clock::time_point(seconds(946684800))},  // before the plist epoch
      {"d", PlistValue::Data{9, 8, 7}},
      {"a", PlistValue::Array{PlistValue(1), PlistValue("two"), PlistValue(PlistValue::Dictionary{})}},
  });
  std::string xml = PropertyList::writeXml(tree);
  EXPECT_NE(xml.find("<key>s</key>"), std::string::npos);
  auto fromXml = PropertyList::readMemory(bytesOf(xml), "x.plist");
  ASSERT_TRUE(fromXml);
  EXPECT_EQ(*fromXml, tree);

  // A binary file of the same tree, made by the library itself.
  const std::vector<uint8_t> bin = libraryBinaryOf(xml);
  ASSERT_FALSE(bin.empty());
  std::string binPath = dir.file("b.plist");
  testsupport::writeFile(binPath, std::string(bin.begin(), bin.end()));
  // The file name says nothing about the form, so the reader has to tell binary from XML by the
  // content.
  auto fromBin = PropertyList::readFile(binPath);
  ASSERT_TRUE(fromBin);
  EXPECT_EQ(*fromBin, tree);

  ASSERT_TRUE(PropertyList::writeXmlFile(dir.file("w.plist"), tree));
  EXPECT_EQ(PropertyList::readFile(dir.file("w.plist")), tree);
}

TEST_F(PropertyListTest, BrokenFilesAreLoggedByName) {
  struct Case {
    const char* file;
    std::string content;
  };
  const Case cases[] = {
      {"garbage.plist", "\x01\x02not a plist at all\xff"},
      {"truncated.plist", std::string(kOptionXml).substr(0, 300)},
      {"empty.plist", ""},
      {"badbinary.plist", "bplist00\x01\x02\x03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    platform::clearLog();
    testsupport::writeFile(dir.file(c.file), c.content);
    EXPECT_FALSE(PropertyList::readFile(dir.file(c.file)));
    EXPECT_TRUE(testsupport::logged(c.file));
  }
  platform::clearLog();
  EXPECT_FALSE(PropertyList::readFile(dir.file("absent.plist")));
  EXPECT_TRUE(testsupport::logged("absent.plist"));
}

TEST_F(PropertyListTest, ReadsResourceFromTheBundleAndConvertsToDefaults) {
  testsupport::writeFile(dir.file("option.plist"), kOptionXml);
  platform::setResourceDirectoryOverride(dir.path());
  auto v = PropertyList::readResource("option.plist");
  ASSERT_TRUE(v);

  auto defaults = PropertyList::toDefaults(*v);
  EXPECT_EQ(defaults.at("buypowerupitem5"), platform::DefaultsValue(int64_t{900}));
  EXPECT_EQ(defaults.at("music"), platform::DefaultsValue(0.5));
  EXPECT_EQ(defaults.at("lockforstage2"), platform::DefaultsValue(true));
  EXPECT_EQ(defaults.at("QVName"), platform::DefaultsValue(std::string("Mÿ Quimble & co")));
  EXPECT_TRUE(std::holds_alternative<system_clock::time_point>(defaults.at("since")));
  // Data, arrays and dictionaries have no counterpart among the defaults; each is left out and
  // logged under its key, while the plain values beside it are still converted.
  for (const char* skipped : {"blob", "frames", "nested"}) {
    EXPECT_EQ(defaults.count(skipped), 0u) << skipped;
    EXPECT_TRUE(testsupport::logged(skipped)) << skipped;
  }

  platform::clearLog();
  // Defaults need keys, so a list with an array at the top gives none and leaves a log line.
  EXPECT_TRUE(PropertyList::toDefaults(PlistValue(PlistValue::Array{})).empty());
  EXPECT_FALSE(platform::logLines().empty());

  platform::clearLog();
  EXPECT_FALSE(PropertyList::readResource("nothere.plist"));
  EXPECT_TRUE(testsupport::logged("nothere.plist"));
}

// A binary list from its objects (each one's encoded bytes), with one-byte
// offsets and references unless told otherwise.
std::string binaryList(const std::vector<std::string>& objects, uint64_t top = 0, int refSize = 1,
                       uint64_t countOverride = 0, uint64_t tableOverride = 0) {
  // The parts follow one another: header, objects, offset table and a 32-byte trailer made of six
  // zero bytes, two size bytes and three eight-byte numbers.
  std::string out = "bplist00";
  std::vector<uint64_t> offsets;
  for (const auto& o : objects) {
    offsets.push_back(out.size());
    out += o;
  }
  const uint64_t tableAt = out.size();
  // The table starts after the last object, so if its position fits in one byte, all offsets do.
  // With the 300 nested arrays below, the last object starts at 908, or 0x038C, and is written as
  // 03 8C.
  const int offsetSize = out.size() > 255 ? 2 : 1;
  for (uint64_t at : offsets)
    for (int b = offsetSize - 1; b >= 0; --b) out += static_cast<char>((at >> (8 * b)) & 0xFF);
  std::string trailer(6, '\0');
  trailer += static_cast<char>(offsetSize);
  trailer += static_cast<char>(refSize);
  auto be8 = [&](uint64_t v) {
    for (int b = 7; b >= 0; --b) trailer += static_cast<char>((v >> (8 * b)) & 0xFF);
  };
  // An override of 0 means the true value is written, so a false count or table position must be
  // nonzero.
  be8(countOverride ? countOverride : objects.size());
  be8(top);
  be8(tableOverride ? tableOverride : tableAt);
  return out + trailer;
}

// Takes ints, so that values above 0x7F can be listed in braces without a narrowing error.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

TEST_F(PropertyListTest, HandMadeBinaryListsReadAndDamagedOnesAreRefusedByName) {
  // dict {"k": 7, "t": "é😀" in UTF-16}
  const std::string good = binaryList({bytes({0xD2, 1, 2, 3, 4}), bytes({0x51, 'k'}), bytes({0x51, 't'}),
                                       bytes({0x10, 7}), bytes({0x63, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00})});
  // 0xD2 opens a dictionary of two pairs: the references 1 and 2 are its keys, 3 and 4 its values.
  // 0x63 opens a string of three UTF-16 units, the last two of which, D83D DE00, form a single
  // character, hence the four final bytes in the UTF-8 result.
  auto v = PropertyList::readMemory(bytesOf(good), "good.plist");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v->find("k")->as<int64_t>(), 7);
  EXPECT_EQ(*v->find("t")->as<std::string>(), "\xC3\xA9\xF0\x9F\x98\x80");

  // Forty arrays, each holding the next one twice: 2^40 nodes if followed naively.
  std::vector<std::string> doubling;
  // Object 0 names object 1 twice, and so on up to object 39, which names the integer at 40. The
  // file stays tiny while the number of paths doubles at each step.
  for (int i = 0; i < 40; ++i) doubling.push_back(bytes({0xA2, i + 1, i + 1}));
  doubling.push_back(bytes({0x10, 1}));
  // Three hundred arrays nested one in the next.
  std::vector<std::string> deep;
  // Indices above 255 need two-byte references: object 299 names object 300 as 01 2C. This is why
  // the list is built with a reference size of 2.
  for (int i = 0; i < 300; ++i) deep.push_back(bytes({0xA1, (i + 1) >> 8, (i + 1) & 0xFF}));
  deep.push_back(bytes({0x09}));

  struct Case {
    const char* name;
    std::string content;
  };
  // The entries break different rules. In badref.plist the references 5 and 6 point past the only
  // object; longstring.plist announces 255 characters and stores one; numberkey.plist uses an
  // integer as a key; nandate.plist holds a date that is not a number.
  const Case cases[] = {
      {"self.plist", binaryList({bytes({0xA1, 0})})},
      {"loop.plist", binaryList({bytes({0xA1, 1}), bytes({0xA1, 0})})},
      {"badref.plist", binaryList({bytes({0xD1, 5, 6})})},
      {"longstring.plist", binaryList({bytes({0x5F, 0x10, 0xFF, 'a'})})},
      {"longarray.plist", binaryList({bytes({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})},
      {"numberkey.plist", binaryList({bytes({0xD1, 1, 1}), bytes({0x10, 1})})},
      {"top.plist", binaryList({bytes({0x09})}, 3)},
      {"count.plist", binaryList({bytes({0x09})}, 0, 1, uint64_t{1} << 62)},
      {"table.plist", binaryList({bytes({0x09})}, 0, 1, 0, 1u << 20)},
      {"refsize.plist", binaryList({bytes({0x09})}, 0, 9)},
      {"uid.plist", binaryList({bytes({0x80, 1})})},
      {"nandate.plist", binaryList({bytes({0x33, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0})})},
      {"doubling.plist", binaryList(doubling)},
      {"deep.plist", binaryList(deep, 0, 2)},
      {"version.plist", "bplist15" + std::string(40, '\0')},
      {"short.plist", "bplist00\x01\x02\x03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearLog();
    // No file is involved here; the name handed in with the bytes is what the log line must carry.
    EXPECT_FALSE(PropertyList::readMemory(bytesOf(c.content), c.name));
    EXPECT_TRUE(testsupport::logged(c.name));
  }
}

TEST_F(PropertyListTest, NoSingleDamagedByteOfABinaryListTakesTheProcessDown) {
  // The library's own binary form of a settings file, damaged one byte at a
  // time: each must read or be refused, never abort (libplist asserts on some).
  const std::vector<uint8_t> original = libraryBinaryOf(kOptionXml);
  ASSERT_FALSE(original.empty());
  int refused = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    // Flips the lowest bit, the highest bit or all eight, so the byte always changes: 0xD2 becomes
    // 0xD3, 0x52 or 0x2D.
    for (int delta : {0x01, 0x80, 0xFF}) {
      auto damaged = original;
      damaged[i] = static_cast<uint8_t>(damaged[i] ^ delta);
      if (!PropertyList::readMemory(damaged, "damaged.plist")) ++refused;
    }
  }
  // Some damage still reads, such as a changed letter in a string, so only a few refusals are
  // demanded. Reaching this line at all is the main check.
  EXPECT_GT(refused, 0);
}

}  // namespace
