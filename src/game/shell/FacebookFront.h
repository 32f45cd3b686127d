#pragma once
// The delegate's front to Facebook: sign-in with the token kept in the secure
// store, the photo post of the designed quimble, the feed dialog with a
// score, and the profile kept from the last answer.
#include <memory>
#include <string>

#include "services/FacebookDelegates.h"

namespace services {
class FacebookClient;
}
class AppSession;

class FacebookFront : public services::FacebookSessionDelegate,
                      public services::FacebookRequestDelegate,
                      public services::FacebookDialogDelegate {
 public:
  // The picture to post (chaImg, m_fImagePost) is the session's.
  explicit FacebookFront(AppSession& session) : session_(session) {}
  FacebookFront(const FacebookFront&) = delete;
  FacebookFront& operator=(const FacebookFront&) = delete;

  // Start-up: makes the client and restores a whole stored session.
  void start();
  bool handleOpenURL(const std::string& url);

  void login();
  void logout();
  void PostImgToFacebook();
  void submitScoreToFacebook(int score);
  void postToWall(int score);
  void getFacebookName();
  static std::string scoreDescription(int score);
  void fbDidLogin() override;
  void fbDidNotLogin(bool cancelled) override;
  void requestDidLoad(const services::FacebookRequest& request, const nlohmann::json& result) override;
  void requestDidFailWithError(const services::FacebookRequest& request, const std::string& error) override;

  std::shared_ptr<services::FacebookClient> facebook;

 private:
  AppSession& session_;
};
