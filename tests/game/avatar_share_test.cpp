// The avatar tab's name entry and the shared picture: the alert stores the
// name, and the share button hands a PNG of the quimble with its name to
// the application delegate, which posts it after signing in.
#include <climits>

#include "avatar_fixture.h"
#include "engine/Image.h"
#include "services/LocalFacebookClient.h"
#include "services/ServiceRecorder.h"

namespace {

using Tab = StoreSubAvatarLayer;

// A decoded picture, read with the origin at its lower-left corner.
struct Picture {
  engine::Image image;
  bool decode(const std::vector<uint8_t>& png) { return !png.empty() && image.initWithData(png.data(), png.size()); }
  uint8_t alphaAt(int x, int y) const {
    const int row = image.height() - 1 - y;
    return image.pixels()[(static_cast<size_t>(row) * image.width() + x) * 4 + 3];
  }
  // Whether any pixel of the box [x0, x1) × [y0, y1) is drawn.
  bool anyIn(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (alphaAt(x, y) > 0) return true;
    return false;
  }
  // Whether any pixel of the box differs from the same pixel of `other`.
  bool differsIn(const Picture& other, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (alphaAt(x, y) != other.alphaAt(x, y)) return true;
    return false;
  }
  // The rightmost drawn column of a band of rows; -1 when none.
  int rightmostIn(int y0, int y1) const {
    for (int x = image.width() - 1; x >= 0; --x)
      for (int y = y0; y < y1; ++y)
        if (alphaAt(x, y) > 0) return x;
    return -1;
  }
  // The leftmost drawn column of a band of rows; INT_MAX when none.
  int leftmostIn(int y0, int y1) const {
    for (int x = 0; x < image.width(); ++x)
      for (int y = y0; y < y1; ++y)
        if (alphaAt(x, y) > 0) return x;
    return INT_MAX;
  }
};

class AvatarShareTest : public AvatarFixture {
 public:
  // Types `text` into the open name alert and presses `button`.
  void answerNameAlert(Tab* t, const std::string& text, int button) {
    tap(changeNameSpot());
    auto a = alert();
    ASSERT_TRUE(a);
    ASSERT_EQ(a.get(), t->m_pEnterNameAlert.get());
    t->m_pNameText->setText(text);
    ASSERT_TRUE(platform::AlertCenter::shared().pressButton(button));
  }

  // Shares with a Facebook that answers, so the post goes out and no notice stays.
  Picture share() {
    if (auto fb = std::dynamic_pointer_cast<services::LocalFacebookClient>(delegate->facebook)) fb->setReachable(true);
    tap(shareSpot());
    Picture p;
    EXPECT_TRUE(p.decode(delegate->chaImg)) << "the picture is a PNG";
    return p;
  }
};

TEST_F(AvatarShareTest, TheNameAlertStoresACleanName) {
  struct Case {
    const char* name;
    std::string typed;
    int button;
    std::string stored;
  };
  const Case cases[] = {
      {"OK", "Zed", 1, "Zed"},
      {"Cancel keeps the old name", "Zed", 0, "My Quimble"},
      {"OK with an empty field", "", 1, ""},
      {"control characters are dropped", "Ze\nd\t\x07\x7f", 1, "Zed"},
      {"broken UTF-8 is dropped, whole characters kept",
       "A\xff\xc3"
       "B\xc3\xa9",
       1, "AB\xc3\xa9"},
      {"a long name is kept whole", std::string(40, 'Q'), 1, std::string(40, 'Q')},
      {"a name past the longest is cut to it", std::string(1000, 'Q'), 1,
       std::string(AppSettings::kMaxQvNameLength, 'Q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Tab* t = openTab();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->nameLabel->getString(), "My Quimble");
    ASSERT_TRUE(shown(t->changeBt));
    answerNameAlert(t, c.typed, c.button);
    EXPECT_EQ(AppSettings::getQvName(), c.stored);
    EXPECT_EQ(t->nameLabel->getString(), c.stored);
    EXPECT_EQ(countOf(events(), "ChoseNameForQuimble"), c.button == 1 ? 1 : 0);
    EXPECT_FALSE(alert());
  }
}

TEST_F(AvatarShareTest, TheNameAlertIsMadeOnceAndKeepsWhatWasTyped) {
  Tab* t = openTab();
  ASSERT_TRUE(t);
  const std::shared_ptr<platform::AlertView> a = t->m_pEnterNameAlert;
  ASSERT_TRUE(a && t->m_pNameText);
  EXPECT_EQ(a->title(), "");
  EXPECT_EQ(a->message(), "Enter Quimble's Name\n\n\n\n");
  EXPECT_EQ(a->buttonTitles(), (std::vector<std::string>{"Cancel", "OK"}));
  EXPECT_EQ(a->tag, Tab::kNameAlertTag);
  EXPECT_EQ(t->m_pNameText->text(), "") << "the field starts empty, not with the stored name";
  answerNameAlert(t, "Pip", 1);
  tap(changeNameSpot());
  EXPECT_EQ(alert().get(), a.get());
  EXPECT_EQ(t->m_pNameText->text(), "Pip");
  // A tab that goes away takes its alert with it.
  show(StoreSubAvatarLayer::node());
  EXPECT_NE(alert().get(), a.get());
}

TEST_F(AvatarShareTest, SharingHandsOverAPictureOfTheDeviceSizeAndSignsIn) {
  const struct {
    platform::DeviceProfile profile;
    int size;
  } cases[] = {{platform::DeviceProfile::IPhone, 188},
               {platform::DeviceProfile::IPhoneRetina, 376},
               {platform::DeviceProfile::IPad, 439}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    TearDown();
    SetUp();
    platform::Device::current().setProfile(c.profile);
    launch();
    Tab* t = openTab(c.profile);
    ASSERT_TRUE(t);
    ASSERT_TRUE(shown(t->fbBt));
    Picture p = share();
    EXPECT_EQ(p.image.width(), c.size);
    EXPECT_EQ(p.image.height(), c.size);
    EXPECT_TRUE(delegate->m_fImagePost);
    EXPECT_EQ(countOf(events(), "Show quimble to friends pressed"), 1);
    const auto calls = services::ServiceRecorder::shared().calls("facebook");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, "signIn");
    EXPECT_EQ(calls.back().args["permissions"], nlohmann::json::array({"publish_stream"}));
    // Once signed in, the delegate posts this very picture and the flag goes.
    platform::MainQueue::drain();
    platform::MainQueue::drain();
    bool posted = false;
    for (const auto& call : services::ServiceRecorder::shared().calls("facebook"))
      if (call.call == "requestWithGraphPath" && call.args["graphPath"] == "me/photos")
        posted = call.args["params"]["source"] ==
                 std::string("<").append(std::to_string(delegate->chaImg.size())) + " bytes>";
    EXPECT_TRUE(posted);
    EXPECT_FALSE(delegate->m_fImagePost);
  }
}

TEST_F(AvatarShareTest, ThePictureHoldsTheBodyTheWornPiecesAndTheCentredName) {
  // iPhone: the body (70 × 78) sits at (64, 45) in the 188-pixel picture,
  // hat 0 (70 × 40) at (74, 101).
  platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
  launch();
  AppSettings::setQvName("");
  Tab* t = openTab(platform::DeviceProfile::IPhone);
  ASSERT_TRUE(t);
  Picture bare = share();
  ASSERT_EQ(bare.image.width(), 188);
  EXPECT_TRUE(bare.anyIn(90, 70, 110, 100)) << "the body";
  EXPECT_FALSE(bare.anyIn(0, 0, 188, 40)) << "an empty name draws no text";
  EXPECT_FALSE(bare.anyIn(0, 0, 60, 188)) << "nothing left of the body";

  AppSettings::setAvatarHatItemLock(0, true);
  openCategory(Tab::kHat);
  tap(buySpot());  // hat 0 is owned: the spot is the equip button
  ASSERT_TRUE(AppSettings::getUseAvatarHatCategory());
  const struct {
    std::string name;
    int startX;
  } names[] = {{"Mlllllllll", 44},
               {"Mllllllllll", 44},
               {"MM", 84},
               {"M\xc3\x89\xc3\x89", 84}};  // three characters in five bytes: centred by characters
  std::vector<uint8_t> previous = delegate->chaImg;
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    AppSettings::setQvName(n.name);
    Picture p = share();
    EXPECT_NE(delegate->chaImg, previous) << "each share hands over a new picture";
    previous = delegate->chaImg;
    // The worn hat changes its own rectangle and nothing else above the name.
    EXPECT_TRUE(p.differsIn(bare, 74, 101, 144, 141));
    EXPECT_FALSE(p.differsIn(bare, 0, 141, 188, 188));
    EXPECT_FALSE(p.differsIn(bare, 0, 40, 74, 188));
    EXPECT_FALSE(p.differsIn(bare, 144, 40, 188, 188));
    EXPECT_FALSE(p.differsIn(bare, 74, 40, 144, 101)) << "no other piece (glasses) under the hat";
    // The text starts at its centred x, its baseline at 15.
    const int left = p.leftmostIn(5, 40);
    EXPECT_GE(left, n.startX);
    EXPECT_LE(left, n.startX + 4);
    EXPECT_TRUE(p.anyIn(0, 15, 188, 25)) << "glyphs stand on the baseline";
  }
}

// A long name is kept whole and drawn smaller to fit, on the tab beside
// the check mark and in the shared picture.
TEST_F(AvatarShareTest, ALongNameIsFittedNotCut) {
  const std::string name = "Quimbleton the Magnificent of the Snowy Hills";
  for (auto profile : {platform::DeviceProfile::IPhone, platform::DeviceProfile::IPad}) {
    SCOPED_TRACE(profile == platform::DeviceProfile::IPad ? "pad" : "phone");
    TearDown();
    SetUp();
    platform::Device::current().setProfile(profile);
    launch();
    Tab* t = openTab(profile);
    ASSERT_TRUE(t);
    answerNameAlert(t, name, 1);
    EXPECT_EQ(AppSettings::getQvName(), name);
    EXPECT_EQ(t->nameLabel->getString(), name);
    const float right = t->nameLabel->getPosition().x +
                        t->nameLabel->getContentSize().width * t->nameLabel->getScaleX() / 2;
    const float checkLeft = t->sprTxtPlayer->getPosition().x - t->sprTxtPlayer->getContentSize().width / 2;
    EXPECT_LT(t->nameLabel->getScaleX(), 1.0f);
    EXPECT_LE(right, checkLeft) << "the name stops short of the check mark";

    Picture p = share();
    const int w = p.image.width();
    const int band = profile == platform::DeviceProfile::IPad ? 90 : 40;
    const int left = p.leftmostIn(0, band), rightmost = p.rightmostIn(0, band);
    ASSERT_NE(left, INT_MAX) << "the name is drawn";
    EXPECT_GT(left, 0);
    EXPECT_LT(rightmost, w - 1);
    EXPECT_NEAR((left + rightmost) / 2.0, w / 2.0, w * 0.05) << "centred";
  }
}

}  // namespace
