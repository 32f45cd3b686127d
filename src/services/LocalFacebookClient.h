#pragma once
// Facebook with no network: sign-in succeeds after an answer on the main
// queue and gives a generated token good for 60 days; "me" and "me/photos"
// answer with a generated player "name" and "id"; dialogs are recorded and
// complete. The token is never recorded or logged.
#include <deque>

#include "services/FacebookClient.h"

namespace services {

class LocalFacebookClient : public FacebookClient, public std::enable_shared_from_this<LocalFacebookClient> {
 public:
  enum class SignInAnswer { Succeed, Cancel, Fail };

  LocalFacebookClient(std::string appId, FacebookSessionDelegate* delegate);

  void setAccessToken(const std::string& token) override;
  std::string accessToken() const override { return token_; }
  void setExpirationDate(std::optional<std::chrono::system_clock::time_point> date) override;
  std::optional<std::chrono::system_clock::time_point> expirationDate() const override { return expiration_; }
  bool isSessionValid() const override;

  void signIn(const std::vector<std::string>& permissions) override;
  void signOut() override;
  bool handleOpenURL(const std::string& url) override;

  void requestWithGraphPath(const std::string& graphPath, FacebookRequestDelegate* delegate) override;
  void requestWithGraphPath(const std::string& graphPath, const FacebookParams& params, const std::string& httpMethod,
                            FacebookRequestDelegate* delegate) override;
  void dialog(const std::string& name, const FacebookParams& params, FacebookDialogDelegate* delegate) override;

  // Tests: how the next sign-ins end (each answer used once; then success).
  void queueSignInAnswer(SignInAnswer answer) { answers_.push_back(answer); }
  const std::vector<std::string>& permissions() const { return permissions_; }
  // The generated player of this machine.
  const std::string& userId() const { return userId_; }
  const std::string& userName() const { return userName_; }
  int photosPosted() const { return photos_; }

  // What a parameter list looks like in a record: texts as they are,
  // pictures as their size, anything token-like hidden.
  static nlohmann::json describe(const FacebookParams& params);

 private:
  std::string appId_;
  FacebookSessionDelegate* delegate_;
  std::string token_;
  std::optional<std::chrono::system_clock::time_point> expiration_;
  std::vector<std::string> permissions_;
  std::deque<SignInAnswer> answers_;
  std::string userId_, userName_;
  int photos_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace services
