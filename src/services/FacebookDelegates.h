#pragma once
// What the Facebook client tells the game.
#include <chrono>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// A request parameter: text, or bytes (a picture as PNG).
using FacebookValue = std::variant<std::string, std::vector<uint8_t>>;
using FacebookParams = std::map<std::string, FacebookValue>;

// One graph request, as handed back to its delegate.
struct FacebookRequest {
  std::string graphPath;
  FacebookParams params;
  std::string httpMethod;  // "GET", "POST"
};

class FacebookSessionDelegate {
 public:
  virtual ~FacebookSessionDelegate() = default;
  virtual void fbDidLogin() {}
  virtual void fbDidNotLogin(bool cancelled) {}
  virtual void fbDidExtendToken(const std::string& accessToken, std::chrono::system_clock::time_point expiresAt) {}
  virtual void fbDidLogout() {}
  virtual void fbSessionInvalidated() {}
};

// The answer to a graph request: its result, or why it failed.
class FacebookRequestDelegate {
 public:
  virtual ~FacebookRequestDelegate() = default;
  virtual void requestDidLoad(const FacebookRequest& request, const nlohmann::json& result) {}
  virtual void requestDidFailWithError(const FacebookRequest& request, const std::string& error) {}
};

class FacebookDialogDelegate {
 public:
  virtual ~FacebookDialogDelegate() = default;
  virtual void dialogDidComplete(const std::string& dialog) {}
  virtual void dialogDidNotComplete(const std::string& dialog) {}
};

}  // namespace services
