#pragma once
// Facebook with no network. Facebook cannot be reached from this computer,
// so its sign-in and dialog screens are a short notice saying so; once the
// player has closed it, a sign-in fails (fbDidNotLogin) and a dialog does
// not complete. A client made reachable (tests) signs in after an answer on
// the main queue with a generated token good for 60 days, and its dialogs
// complete. With a session, "me" and "me/photos" answer with a generated
// player "name" and "id". The token is never recorded or logged.
#include <deque>
#include <functional>
#include <vector>

#include "services/FacebookClient.h"
#include "services/ServiceSheet.h"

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

  static constexpr const char* kUnreachable = "Facebook cannot be reached from this computer";
  // Tests: a Facebook that answers (sign-ins succeed, dialogs complete).
  void setReachable(bool reachable) { reachable_ = reachable; }
  // Tests: how the next sign-ins end (each answer used once; then as reachable says).
  void queueSignInAnswer(SignInAnswer answer) { answers_.push_back(answer); }
  // The notice on show while Facebook's screens cannot come up.
  const std::shared_ptr<ServiceSheet>& notice() const { return notice_; }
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
  bool reachable_ = false;
  // One notice for the screens asked for together; each answer waits for its close.
  void whenNoticeCloses(std::function<void()> answer);
  std::shared_ptr<ServiceSheet> notice_;
  std::vector<std::function<void()>> afterNotice_;
};

}  // namespace services
