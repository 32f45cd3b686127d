#include "platform/PropertyList.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/data_test_support.h"

using platform::PlistValue;
using platform::PropertyList;
using namespace std::chrono;

namespace {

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

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

bool logMentions(const std::string& text) {
  for (const auto& l : platform::logLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

class PropertyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
  }
  void TearDown() override {
    platform::setResourceDirectoryOverride("");
    platform::setLogQuiet(false);
  }
  testsupport::TempDir dir;
};

TEST_F(PropertyListTest, ReadsEveryKindFromXml) {
  auto v = PropertyList::readMemory(bytesOf(kOptionXml), "option.plist");
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isDictionary());
  EXPECT_EQ(*v->find("buypowerupitem5")->as<int64_t>(), 900);
  EXPECT_EQ(*v->find("offset")->as<int64_t>(), -12);
  EXPECT_EQ(*v->find("music")->as<double>(), 0.5);
  EXPECT_EQ(*v->find("lockforstage2")->as<bool>(), true);
  EXPECT_EQ(*v->find("isentergame")->as<bool>(), false);
  EXPECT_EQ(*v->find("QVName")->as<std::string>(), "Mÿ Quimble & co");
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
  PlistValue tree(PlistValue::Dictionary{
      {"i", int64_t{-5}},
      {"big", int64_t{1} << 40},
      {"r", 0.1},
      {"b", true},
      {"s", "héllo <world>"},
      {"t", system_clock::time_point(seconds(1700000000))},  // XML dates keep whole seconds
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
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  ASSERT_TRUE(root);
  char* bin = nullptr;
  uint32_t len = 0;
  plist_to_bin(root, &bin, &len);
  plist_free(root);
  ASSERT_TRUE(bin);
  std::string binPath = dir.file("b.plist");
  testsupport::writeFile(binPath, std::string(bin, len));
  plist_to_bin_free(bin);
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
    EXPECT_TRUE(logMentions(c.file));
  }
  platform::clearLog();
  EXPECT_FALSE(PropertyList::readFile(dir.file("absent.plist")));
  EXPECT_TRUE(logMentions("absent.plist"));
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
  for (const char* skipped : {"blob", "frames", "nested"}) {
    EXPECT_EQ(defaults.count(skipped), 0u) << skipped;
    EXPECT_TRUE(logMentions(skipped)) << skipped;
  }

  platform::clearLog();
  EXPECT_TRUE(PropertyList::toDefaults(PlistValue(PlistValue::Array{})).empty());
  EXPECT_FALSE(platform::logLines().empty());

  platform::clearLog();
  EXPECT_FALSE(PropertyList::readResource("nothere.plist"));
  EXPECT_TRUE(logMentions("nothere.plist"));
}

}  // namespace
