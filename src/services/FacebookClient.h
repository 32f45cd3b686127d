#pragma once
// The Facebook client: made with the application id and a session delegate;
// sign-in with permissions, the session's access token and expiration date,
// graph requests, dialogs, and URLs handed back to the application.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/FacebookDelegates.h"

namespace services {

class FacebookClient {
 public:
  using Factory =
      std::function<std::shared_ptr<FacebookClient>(const std::string& appId, FacebookSessionDelegate* delegate)>;
  virtual ~FacebookClient() = default;

  // A client (a LocalFacebookClient unless a test installed a factory).
  static std::shared_ptr<FacebookClient> create(const std::string& appId, FacebookSessionDelegate* delegate);
  static void setFactory(Factory factory);  // empty restores the local client
  // The platform's distant-future date, for a session that never expires.
  static std::chrono::system_clock::time_point distantFuture();

  virtual void setAccessToken(const std::string& token) = 0;
  virtual std::string accessToken() const = 0;
  virtual void setExpirationDate(std::optional<std::chrono::system_clock::time_point> date) = 0;
  virtual std::optional<std::chrono::system_clock::time_point> expirationDate() const = 0;
  // A token that has not expired.
  virtual bool isSessionValid() const = 0;

  // The answer is fbDidLogin or fbDidNotLogin, on the main queue.
  virtual void signIn(const std::vector<std::string>& permissions) = 0;
  virtual void signOut() = 0;
  virtual bool handleOpenURL(const std::string& url) = 0;

  // A graph request (GET), or one with parameters and an HTTP method. The
  // answer reaches the delegate on the main queue; the delegate is not owned
  // and must outlive the answer.
  virtual void requestWithGraphPath(const std::string& graphPath, FacebookRequestDelegate* delegate) = 0;
  virtual void requestWithGraphPath(const std::string& graphPath, const FacebookParams& params,
                                    const std::string& httpMethod, FacebookRequestDelegate* delegate) = 0;
  // A dialog by name ("stream.publish": the feed dialog).
  virtual void dialog(const std::string& name, const FacebookParams& params, FacebookDialogDelegate* delegate) = 0;
};

}  // namespace services
