/*
 * Exercises the local Facebook client: sign-in and sign-out, graph requests, dialogs, the notice
 * shown when Facebook cannot be reached, and the URLs it accepts. The client reports to a session
 * delegate given at creation and to a request or dialog delegate given per call, and both kinds
 * are logged by small recording structs. Answers wait on the main queue, so tests drain it before
 * reading the logs. When the client is set unreachable, answers wait for the notice to be closed
 * instead.
 */
#include "services/LocalFacebookClient.h"

#include "engine/Director.h"
#include "service_test_support.h"
#include "services/ServiceSheet.h"

namespace {
using namespace services;

// The cancelled flag is folded into the text, so a user's refusal ("cancelled") and an error
// ("failed") can be told apart in one ordered list.
struct Session : FacebookSessionDelegate {
  std::vector<std::string> heard;
  void fbDidLogin() override { heard.push_back("login"); }
  void fbDidNotLogin(bool cancelled) override { heard.push_back(cancelled ? "cancelled" : "failed"); }
  void fbDidLogout() override { heard.push_back("logout"); }
};

// One object takes both request and dialog answers but keeps them in separate lists. A dialog that
// did not complete is logged under its name with "not " in front.
struct Requests : FacebookRequestDelegate, FacebookDialogDelegate {
  std::vector<nlohmann::json> loaded;
  std::vector<std::string> errors;
  std::vector<std::string> dialogs;
  void requestDidLoad(const FacebookRequest&, const nlohmann::json& result) override { loaded.push_back(result); }
  void requestDidFailWithError(const FacebookRequest&, const std::string& e) override { errors.push_back(e); }
  void dialogDidComplete(const std::string& name) override { dialogs.push_back(name); }
  void dialogDidNotComplete(const std::string& name) override { dialogs.push_back("not " + name); }
};

class FacebookTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The cast gives access to the controls that only the local client has, such as
    // setReachable(), queueSignInAnswer() and notice().
    client = std::dynamic_pointer_cast<LocalFacebookClient>(FacebookClient::create("381726354109283", &session));
    ASSERT_TRUE(client);
    client->setReachable(true);  // most tests model a Facebook that answers
  }
  // Drains before returning, so callers can check the outcome at once. Tests about the time in
  // between call client->signIn() directly.
  void signIn() {
    client->signIn({"publish_stream"});
    drainAll();
  }
  // The client holds a pointer to this session. Members are destroyed in reverse order, so
  // declaring the client last means it goes before the delegates it reports to.
  Session session;
  Requests requests;
  std::shared_ptr<LocalFacebookClient> client;
};

TEST_F(FacebookTest, SignInAnswersOnlyAfterTheMainQueueRuns) {
  EXPECT_FALSE(client->isSessionValid());
  client->signIn({"publish_stream"});
  EXPECT_TRUE(session.heard.empty());
  EXPECT_FALSE(client->isSessionValid());
  // One drain is enough for the sign-in answer to arrive; until then the session stays invalid.
  platform::MainQueue::drain();
  EXPECT_EQ(session.heard, std::vector<std::string>{"login"});
  EXPECT_TRUE(client->isSessionValid());
  EXPECT_GE(client->accessToken().size(), 3u);
  ASSERT_TRUE(client->expirationDate().has_value());
  EXPECT_GT(*client->expirationDate(), platform::Clock::shared().now());
  EXPECT_EQ(client->permissions(), std::vector<std::string>{"publish_stream"});
}

TEST_F(FacebookTest, RefusedSignInsLeaveNoSession) {
  // Queued answers are used up in order, one per sign-in. The third sign-in finds none left and
  // succeeds, which also shows that earlier refusals do not block a later login.
  client->queueSignInAnswer(LocalFacebookClient::SignInAnswer::Cancel);
  client->queueSignInAnswer(LocalFacebookClient::SignInAnswer::Fail);
  signIn();
  signIn();
  EXPECT_EQ(session.heard, (std::vector<std::string>{"cancelled", "failed"}));
  EXPECT_TRUE(client->accessToken().empty());
  signIn();
  EXPECT_EQ(session.heard.back(), "login");
}

TEST_F(FacebookTest, RestoredTokenIsKeptBySignIn) {
  // Token and expiry date set by hand make a valid session without any sign-in, as when an app
  // restores saved values. The sign-in that follows must not replace the token.
  client->setAccessToken("restored-token");
  client->setExpirationDate(FacebookClient::distantFuture());
  EXPECT_TRUE(client->isSessionValid());
  signIn();
  EXPECT_EQ(client->accessToken(), "restored-token");
  client->signOut();
  // The session is invalid as soon as signOut() returns; the logout message is checked after the
  // queue has run.
  EXPECT_FALSE(client->isSessionValid());
  drainAll();
  EXPECT_EQ(session.heard.back(), "logout");
}

TEST_F(FacebookTest, GraphRequestsAnswerWithNameAndId) {
  // Seven bytes, the count that the recorder check below expects to find in place of the picture.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  struct Case {
    const char* what;
    bool signedIn;
    std::string path, method;
    FacebookParams params;
    bool loads;
  };
  // Row order matters: the first row signs in, the next three reuse that session, and the
  // signed-out row comes last.
  const Case cases[] = {
      {"photo post",
       true,
       "me/photos",
       "POST",
       {{"source", png}, {"type", std::string("status")}, {"message", std::string("Check out")}},
       true},
      {"profile", true, "me?fields=id,name", "GET", {}, true},
      {"photo post without a picture", true, "me/photos", "POST", {{"message", std::string("x")}}, false},
      {"unknown path", true, "me/friends", "GET", {}, false},
      {"signed out", false, "me/photos", "POST", {{"source", png}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.signedIn && !client->isSessionValid()) signIn();
    if (!c.signedIn) client->signOut();
    // Clears the logs so that the counts below belong to this row alone.
    requests = Requests{};
    client->requestWithGraphPath(c.path, c.params, c.method, &requests);
    EXPECT_TRUE(requests.loaded.empty() && requests.errors.empty());  // not before the queue runs
    drainAll();
    if (c.loads) {
      ASSERT_EQ(requests.loaded.size(), 1u);
      EXPECT_EQ(requests.loaded[0]["id"], client->userId());
      EXPECT_EQ(requests.loaded[0]["name"], client->userName());
      EXPECT_FALSE(client->userName().empty());
    } else {
      EXPECT_TRUE(requests.loaded.empty());
      EXPECT_EQ(requests.errors.size(), 1u);
    }
  }
  // Only the first row counts: the post without a picture and the one made while signed out both
  // failed.
  EXPECT_EQ(client->photosPosted(), 1);
  // The picture is recorded by its size only.
  auto rec = ServiceRecorder::shared().calls("facebook");
  bool sawPicture = false;
  for (const auto& r : rec)
    if (r.call == "requestWithGraphPath" && r.args["params"].contains("source")) {
      EXPECT_EQ(r.args["params"]["source"], "<7 bytes>");
      sawPicture = true;
    }
  // Without this flag the loop would pass even if no recorded request carried a picture.
  EXPECT_TRUE(sawPicture);
}

TEST_F(FacebookTest, FeedDialogIsRecordedWithItsTexts) {
  const FacebookParams feed = {{"caption", std::string("Addicting game")},
                               {"description", std::string("I just played and scored 12345.")}};
  // A dialog without a delegate is allowed. It is recorded but reports to nobody, so two dialogs
  // are counted below against one completion.
  client->dialog("stream.publish", feed, nullptr);
  client->dialog("stream.publish", feed, &requests);
  drainAll();
  EXPECT_EQ(requests.dialogs, std::vector<std::string>{"stream.publish"});
  int dialogs = 0;
  for (const auto& r : ServiceRecorder::shared().calls("facebook"))
    if (r.call == "dialog") {
      ++dialogs;
      EXPECT_EQ(r.args["name"], "stream.publish");
      EXPECT_EQ(r.args["params"]["caption"], "Addicting game");
    }
  EXPECT_EQ(dialogs, 2);
}

// As on this computer: the screens say Facebook cannot be reached, and only
// once that notice is closed does the sign-in fail and the dialog end.
TEST_F(FacebookTest, UnreachableFacebookAnswersWhenItsNoticeCloses) {
  client->setReachable(false);
  client->signIn({"publish_stream"});
  client->dialog("stream.publish", {}, &requests);
  drainAll();
  ASSERT_TRUE(client->notice());
  // The sign-in and the dialog share one notice, and draining the queue does not release either
  // answer.
  EXPECT_EQ(ServiceSheet::shown().size(), 1u);
  EXPECT_EQ(client->notice()->message(), LocalFacebookClient::kUnreachable);
  EXPECT_TRUE(session.heard.empty());
  EXPECT_TRUE(requests.dialogs.empty());

  auto& touches = engine::Director::sharedDirector().getTouchDispatcher();
  // A tap closes the notice, and both waiting answers are delivered inside this call, with no
  // further drain.
  touches.handleTouches(engine::TouchPhase::Began, {{1, 20, 20, 1}});
  touches.handleTouches(engine::TouchPhase::Ended, {{1, 20, 20, 1}});
  EXPECT_FALSE(client->notice());
  EXPECT_TRUE(ServiceSheet::shown().empty());
  EXPECT_EQ(session.heard, std::vector<std::string>{"failed"});
  EXPECT_EQ(requests.dialogs, std::vector<std::string>{"not stream.publish"});
  EXPECT_FALSE(client->isSessionValid());
  // A refusal queued by a test still comes without a notice.
  client->queueSignInAnswer(LocalFacebookClient::SignInAnswer::Cancel);
  // The queued answer takes precedence over the unreachable state, which is still set here.
  signIn();
  EXPECT_FALSE(client->notice());
  EXPECT_EQ(session.heard.back(), "cancelled");
}

TEST_F(FacebookTest, TakesOnlyItsOwnUrls) {
  // A URL is accepted when its scheme is "fb" followed by the id given at creation. Another id,
  // another scheme and an empty string are turned down.
  EXPECT_TRUE(client->handleOpenURL("fb381726354109283://authorize#expires_in=0"));
  EXPECT_FALSE(client->handleOpenURL("fb999://authorize"));
  EXPECT_FALSE(client->handleOpenURL("quimbletournament://join"));
  EXPECT_FALSE(client->handleOpenURL(""));
}

TEST_F(FacebookTest, AnswerAfterTheClientIsGoneIsDropped) {
  // Leaves a sign-in and a request waiting in the queue, then drops the client. Draining
  // afterwards must not call the delegates, which still exist.
  client->signIn({"publish_stream"});
  client->requestWithGraphPath("me", &requests);
  client.reset();
  drainAll();
  EXPECT_TRUE(session.heard.empty());
  EXPECT_TRUE(requests.loaded.empty());
}

}  // namespace
