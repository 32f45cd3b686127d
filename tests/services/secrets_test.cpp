// Keys, ids that work as keys and session tokens never reach a record, a
// file of the data folder or the log.
#include <filesystem>
#include <iterator>

#include "service_test_support.h"
#include "services/Analytics.h"
#include "services/BannerAds.h"
#include "services/CrashReporter.h"
#include "services/FacebookClient.h"
#include "services/InstallAttribution.h"
#include "services/InterstitialAds.h"
#include "services/LocalFacebookClient.h"
#include "services/TournamentService.h"

namespace {
using namespace services;

// Feeds made-up credentials through the analytics, crash, ad, attribution, tournament and Facebook
// services, then searches what they left behind. The recorder's calls, the bytes of the data
// folder's files and the captured log lines are joined into one string, so a single search per
// secret covers all three. The fixture's fresh data folder keeps earlier tests' files out of that
// search.
class SecretsTest : public servicetest::ServiceTest {};

struct NoDelegate : TournamentServiceDelegate {
  void tournamentDidStartWithDetails(const TournamentDetails&) override {}
  void tournamentDidEnd() override {}
};
struct SessionDelegate : FacebookSessionDelegate {};

TEST_F(SecretsTest, NoKeyAppearsInAnyRecordFileOrLogLine) {
  // Within this test the name hides the fixture's logged() helper.
  std::vector<std::string> logged;
  platform::setLogSink([&](platform::LogLevel, const std::string& m) { logged.push_back(m); });

  // Keys of the forms the build settings use.
  const std::string analyticsKey = "QK7Z2M4P9R1T6V8X3B5N";
  const std::string crashKey = "9f3a7c1e";
  const std::string adsAppId = "5a1b9c2d8e3f7a4b6c0d1e2f";
  const std::string adsSignature = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";
  const std::string fbAppId = "381726354109283";
  const std::string attributionKey = "Zx8Yw7Vu6Ts5Rq4Po3Nm2L";
  const std::string tournamentKey = "c0ffee00c0ffee00c0ffee00c0ffee00c0ffee00";
  const std::string adUnit = "ca-app-pub-1234567890123456_abcdefgh";
  const std::string storedToken = "EAABsbCS1iHgBAOLDtokenFromTheSecureStore";

  Analytics::shared().startSession(analyticsKey);
  CrashReporter::shared().start(crashKey, {{"myKey", "myObject"}}, false);
  auto& ads = InterstitialAds::shared();
  ads.setAppId(adsAppId);
  ads.setAppSignature(adsSignature);
  ads.cacheInterstitial("TitleOpenedOnce");
  ads.startSession();
  auto banner = BannerAds::shared().createBannerView(adUnit, {320, 50});
  banner->loadAd();
  // The number before the semicolon is expected in the output at the end; the part after it must
  // be absent.
  InstallAttribution::shared().notifyAppID("512345678;" + attributionKey);
  InstallAttribution::shared().notifyAppID(attributionKey);  // malformed: logged, still secret

  NoDelegate td;
  auto& t = TournamentService::shared();
  t.initialize(tournamentKey, {}, {&td, t.notificationBanner().get()});

  SessionDelegate sd;
  auto fb = FacebookClient::create(fbAppId, &sd);
  // setReachable is called on the local client only, so another kind of client skips this step.
  if (auto local = std::dynamic_pointer_cast<LocalFacebookClient>(fb)) local->setReachable(true);
  fb->setAccessToken(storedToken);
  fb->setExpirationDate(FacebookClient::distantFuture());
  // The URL carries both the app id and the token, so writing it out whole would expose two
  // secrets at once.
  fb->handleOpenURL("fb" + fbAppId + "://authorize#access_token=" + storedToken);
  fb->signOut();
  fb->signIn({"publish_stream"});
  // Work posted by the sign-in has to run before the token is read.
  drainAll();
  const std::string freshToken = fb->accessToken();
  // Searching for an empty string succeeds at position 0, so an empty token would show up below as
  // a leak.
  ASSERT_FALSE(freshToken.empty());
  fb->requestWithGraphPath("me?fields=id,name", {{"access_token", freshToken}}, "GET", nullptr);
  drainAll();
  // The sink refers to the local `logged`, and TearDown does not remove it.
  platform::setLogSink(nullptr);

  std::string everything;
  for (const auto& c : ServiceRecorder::shared().calls()) everything += c.service + c.call + c.args.dump() + "\n";
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
    // Raw bytes, so a key inside a non-text file is found too.
    std::ifstream in(e.path(), std::ios::binary);
    everything += std::string(std::istreambuf_iterator<char>(in), {});
  }
  for (const auto& l : logged) everything += l + "\n";
  // Guards against an empty pass: if nothing had been gathered, the absence of secrets would prove
  // nothing.
  ASSERT_NE(everything.find("<key set>"), std::string::npos);

  for (const std::string& secret : {analyticsKey, crashKey, adsAppId, adsSignature, fbAppId, attributionKey,
                                    tournamentKey, adUnit, storedToken, freshToken})
    EXPECT_EQ(everything.find(secret), std::string::npos) << "found " << secret;
  // The public store identifier may be recorded.
  EXPECT_NE(everything.find("512345678"), std::string::npos);
}

}  // namespace
