// Facebook: sign-in, the token kept in the secure store, the photo post of
// the designed quimble and the feed dialog with a score.
#include <nlohmann/json.hpp>

#include "platform/BuildConfig.h"
#include "platform/Log.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "services/Analytics.h"
#include "services/FacebookClient.h"
#include "shell/AppDelegate.h"

// Signs the player in to Facebook and posts a picture or a score for them. A photo can wait for
// sign-in: m_fImagePost marks it, fbDidLogin() stores the token and then sends it, and
// PostImgToFacebook() clears the mark. Requests that pass this as their delegate bring their
// answer to requestDidLoad(), which keeps the player's name and id in the user defaults.
void AppDelegate::login() {
  if (facebook) facebook->signIn({"publish_stream"});
}

void AppDelegate::logout() {
  if (facebook) facebook->signOut();
}

void AppDelegate::fbDidLogin() {
  services::Analytics::shared().logEvent("loggedInToFacebook");
  auto& secure = platform::SecureStore::shared();
  secure.set("access_token", facebook->accessToken());
  // The expiry is optional, so a date is written only when the client has one.
  if (auto expires = facebook->expirationDate()) secure.setDate("exp_date", *expires);
  if (m_fImagePost) PostImgToFacebook();
}

void AppDelegate::fbDidNotLogin(bool) {}

void AppDelegate::PostImgToFacebook() {
  services::FacebookParams params;
  params["source"] = chaImg;
  params["type"] = std::string("status");
  params["message"] = "Check out my designed quimble in Quimble Velko 2! " +
                      platform::BuildConfig::shared().get(platform::config::kStorePageUrl);
  facebook->requestWithGraphPath("me/photos", params, "POST", this);
  // Cleared once the request is handed over, without waiting for its result, so a later sign-in
  // does not post the picture again.
  m_fImagePost = false;
}

void AppDelegate::requestDidLoad(const services::FacebookRequest&, const nlohmann::json& result) {
  platform::logInfo("Result: " + result.dump());
  auto& defaults = platform::UserDefaults::standardUserDefaults();
  auto store = [&](const char* field, const char* key) {
    // The tests run left to right, so result[field] is read only when the key exists. {"id":"42"}
    // stores the id and removes the name; a numeric 42 would remove the id too.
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

void AppDelegate::requestDidFailWithError(const services::FacebookRequest&, const std::string&) {}

std::string AppDelegate::scoreDescription(int score) {
  return "I just played Quimble Velko 2 and scored " + std::to_string(score) + ".  Try to beat me!";
}

void AppDelegate::submitScoreToFacebook(int score) {
  services::Analytics::shared().logEvent("postToFacebook");
  postToWall(score);
}

void AppDelegate::postToWall(int score) {
  login();
  services::FacebookParams params;
  auto& config = platform::BuildConfig::shared();
  params["link"] = config.get(platform::config::kStorePageUrl);
  params["caption"] = std::string("Addicting game");
  params["description"] = scoreDescription(score);
  params["name"] = std::string("Quimble Velko 2");
  params["picture"] = "http://" + config.get(platform::config::kProductHost) + "/iphone/114.png";
  // No delegate is passed, so the dialog's outcome does not reach requestDidLoad().
  if (facebook) facebook->dialog("stream.publish", params, nullptr);
}

// Asks for just the two fields that requestDidLoad() stores.
void AppDelegate::getFacebookName() {
  if (facebook) facebook->requestWithGraphPath("me?fields=id,name", this);
}
