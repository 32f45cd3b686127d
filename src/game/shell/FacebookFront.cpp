/*
 * Keeps one Facebook client and receives its answers as session and request delegate. start() must
 * run first, as it makes the client; until then most calls do nothing. A sign-in ends in
 * fbDidLogin, which stores the token and sends a picture left waiting in the session. Answers to
 * graph requests arrive in requestDidLoad, which rewrites the stored profile.
 */
#include "shell/FacebookFront.h"

#include <nlohmann/json.hpp>

#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"
#include "services/FacebookClient.h"
#include "shell/AppSession.h"
#include "shell/ServerConstants.h"

void FacebookFront::start() {
  facebook = services::FacebookClient::create(ServerConstants::setting(platform::config::kFacebookAppId), this);

  auto& secure = platform::SecureStore::shared();
  auto token = secure.get("access_token");
  auto expires = secure.getDate("exp_date");
  // A session is restored only when both the token and a date are stored and the token has at
  // least three characters. The stored date serves just as a sign of a complete session: the
  // client is given the distant future instead.
  if (token && expires && token->size() >= 3) {
    facebook->setAccessToken(*token);
    facebook->setExpirationDate(services::FacebookClient::distantFuture());
  }
}

bool FacebookFront::handleOpenURL(const std::string& url) { return facebook && facebook->handleOpenURL(url); }

void FacebookFront::login() {
  if (facebook) facebook->signIn({"publish_stream"});
}

void FacebookFront::logout() {
  if (facebook) facebook->signOut();
}

void FacebookFront::fbDidLogin() {
  services::Analytics::shared().logEvent("loggedInToFacebook");
  auto& secure = platform::SecureStore::shared();
  secure.set("access_token", facebook->accessToken());
  // A sign-in that brings no expiry date leaves the exp_date entry as it was.
  if (auto expires = facebook->expirationDate()) secure.setDate("exp_date", *expires);
  if (session_.m_fImagePost) PostImgToFacebook();
}

void FacebookFront::fbDidNotLogin(bool) {}

void FacebookFront::PostImgToFacebook() {
  services::FacebookParams params;
  params["source"] = session_.chaImg;
  params["type"] = std::string("status");
  params["message"] = "Check out my designed quimble in Quimble Velko 2! " +
                      ServerConstants::setting(platform::config::kStorePageUrl);
  facebook->requestWithGraphPath("me/photos", params, "POST", this);
  // Lowered once the request is handed over, so the next sign-in does not post the same picture
  // again. chaImg itself is kept.
  session_.m_fImagePost = false;
}

void FacebookFront::requestDidLoad(const services::FacebookRequest&, const nlohmann::json& result) {
  platform::logInfo("Result: " + result.dump());
  auto& defaults = platform::UserDefaults::standardUserDefaults();
  // Runs for the answer to the photo post as well as to getFacebookName, since both name this
  // object as delegate. A field that is missing or not a string removes its key, so no name or id
  // from an earlier answer lingers.
  auto store = [&](const char* field, const char* key) {
    if (result.is_object() && result.contains(field) && result[field].is_string()) {
      defaults.setString(key, result[field].get<std::string>());
    } else {
      defaults.removeObject(key);
    }
  };
  store("name", "qv2_fb_username");
  store("id", "qv2_fb_userid");
  defaults.synchronize();
}

void FacebookFront::requestDidFailWithError(const services::FacebookRequest&, const std::string&) {}

std::string FacebookFront::scoreDescription(int score) {
  return "I just played Quimble Velko 2 and scored " + std::to_string(score) + ".  Try to beat me!";
}

void FacebookFront::submitScoreToFacebook(int score) {
  services::Analytics::shared().logEvent("postToFacebook");
  postToWall(score);
}

void FacebookFront::postToWall(int score) {
  login();
  services::FacebookParams params;
  params["link"] = ServerConstants::setting(platform::config::kStorePageUrl);
  params["caption"] = std::string("Addicting game");
  params["description"] = scoreDescription(score);
  params["name"] = std::string("Quimble Velko 2");
  params["picture"] = "http://" + ServerConstants::setting(platform::config::kProductHost) + "/iphone/114.png";
  // The dialog is opened right after the sign-in request, without waiting for fbDidLogin. It gets
  // no delegate, so its outcome is not reported here.
  if (facebook) facebook->dialog("stream.publish", params, nullptr);
}

void FacebookFront::getFacebookName() {
  if (facebook) facebook->requestWithGraphPath("me?fields=id,name", this);
}
