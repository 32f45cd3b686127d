/*
 * Plays the part of Facebook on the machine, with a made-up player and token. Each call is
 * recorded through rec(), then answered later: from the main queue, or, when reachable_ is false,
 * after a notice sheet closes. Sign-in, sign-out and graph answers hold the client by weak pointer
 * and are dropped if it is gone, so the client must be owned by a shared_ptr for them to arrive.
 * token_ and expiration_ together make the session that graph requests depend on.
 */
#include "services/LocalFacebookClient.h"

#include <cstdio>
#include <functional>
#include <random>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Random.h"
#include "services/ServiceRecorder.h"

namespace services {
namespace {
constexpr const char* kService = "facebook";
void rec(const std::string& call, nlohmann::json args = nlohmann::json::object()) {
  ServiceRecorder::shared().record(kService, call, std::move(args));
}

// Matches anywhere in the name, so "access_token" counts as well as "token".
bool isSecretName(const std::string& name) {
  return name.find("token") != std::string::npos || name.find("secret") != std::string::npos;
}

// The path without its query ("me?fields=id,name" is "me").
std::string pathPart(const std::string& graphPath) {
  // Without a '?' find gives npos and the whole path is kept. "/me/photos/?x=1" ends as
  // "me/photos".
  std::string p = graphPath.substr(0, graphPath.find('?'));
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}
}  // namespace

LocalFacebookClient::LocalFacebookClient(std::string appId, FacebookSessionDelegate* delegate)
    : appId_(std::move(appId)), delegate_(delegate) {
  // Reads the member appId_, since the parameter has been moved from by now.
  rec("create", {{"appId", ServiceRecorder::secret(appId_)}, {"sessionDelegate", delegate_ != nullptr}});
  // A player of our own, the same for the same seed, without drawing on the
  // game's random sequence.
  std::mt19937_64 gen(platform::Random::shared().seedValue() ^ std::hash<std::string>{}(appId_));
  // The sum always has 15 digits, so taking the last four below is in range. A remainder of
  // 123456789 gives the id 100000123456789 and the name "Quimble Player 6789".
  userId_ = std::to_string(100000000000000ULL + gen() % 900000000ULL);
  userName_ = "Quimble Player ";
  userName_.append(userId_, userId_.size() - 4, 4);
  // Drawn second: swapping the two draws would change the player's id for a given seed.
  serial_ = gen();
}

nlohmann::json LocalFacebookClient::describe(const FacebookParams& params) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : params) {
    // Bytes are recorded by their count alone, so a picture doesn't fill the record.
    if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value)) {
      char text[40];
      std::snprintf(text, sizeof text, "<%zu bytes>", bytes->size());
      out[name] = text;
    } else if (isSecretName(name)) out[name] = ServiceRecorder::secret(std::get<std::string>(value));
    else out[name] = std::get<std::string>(value);
  }
  return out;
}

void LocalFacebookClient::setAccessToken(const std::string& token) {
  rec("setAccessToken", {{"accessToken", ServiceRecorder::secret(token)}});
  token_ = token;
}

void LocalFacebookClient::setExpirationDate(std::optional<std::chrono::system_clock::time_point> date) {
  nlohmann::json args = {{"set", date.has_value()}};
  if (date) args["expiresAt"] = std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count();
  rec("setExpirationDate", args);
  expiration_ = date;
}

bool LocalFacebookClient::isSessionValid() const {
  // A token without a date is not valid, and a date equal to now already counts as expired.
  return !token_.empty() && expiration_ && *expiration_ > platform::Clock::shared().now();
}

void LocalFacebookClient::whenNoticeCloses(std::function<void()> answer) {
  // Queued before the check, so calls made while a notice is showing share that notice and are
  // answered in order when it closes.
  afterNotice_.push_back(std::move(answer));
  if (notice_ && notice_->isShowing()) return;
  std::weak_ptr<LocalFacebookClient> weak = weak_from_this();
  notice_ = ServiceSheet::notice("Facebook", kUnreachable, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->notice_.reset();
    // The list is moved out and notice_ reset before any answer runs, because an answer may call
    // signIn() or dialog() again; that adds to afterNotice_ and opens a new notice, which would
    // upset a loop over the member itself.
    auto answers = std::move(self->afterNotice_);
    self->afterNotice_.clear();
    for (auto& a : answers) a();
  });
}

void LocalFacebookClient::signIn(const std::vector<std::string>& permissions) {
  rec("signIn", {{"permissions", permissions}});
  std::weak_ptr<LocalFacebookClient> weak = weak_from_this();
  // A queued answer takes precedence over being unreachable; the notice appears only when answers_
  // is empty.
  if (answers_.empty() && !reachable_) {
    whenNoticeCloses([weak] {
      auto self = weak.lock();
      if (!self) return;
      rec("signInAnswer", {{"signedIn", false}, {"cancelled", false}, {"reachable", false}});
      if (self->delegate_) self->delegate_->fbDidNotLogin(false);
    });
    return;
  }
  SignInAnswer answer = SignInAnswer::Succeed;
  if (!answers_.empty()) {
    // Taken now rather than in the posted task, so two sign-ins in a row get successive answers.
    answer = answers_.front();
    answers_.pop_front();
  }
  platform::MainQueue::post([weak, answer, permissions] {
    auto self = weak.lock();
    if (!self) return;
    if (answer != SignInAnswer::Succeed) {
      rec("signInAnswer", {{"signedIn", false}, {"cancelled", answer == SignInAnswer::Cancel}});
      if (self->delegate_) self->delegate_->fbDidNotLogin(answer == SignInAnswer::Cancel);
      return;
    }
    // A session that is still valid keeps its token and date; signing in again only replaces the
    // permissions.
    if (!self->isSessionValid()) {
      char hex[17];
      // Sixteen hex digits and the terminator fill the 17 bytes. A serial_ of 255 gives
      // "00000000000000ff", appended twice after "LOCAL"; the increment makes the next token
      // differ.
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(self->serial_++));
      self->token_.assign("LOCAL").append(hex).append(hex);
      // 24 * 60 hours is 60 days.
      self->expiration_ = platform::Clock::shared().now() + std::chrono::hours(24 * 60);
    }
    self->permissions_ = permissions;
    rec("signInAnswer", {{"signedIn", true}});
    if (self->delegate_) self->delegate_->fbDidLogin();
  });
}

void LocalFacebookClient::signOut() {
  rec("signOut");
  // The session ends at once and only the delegate's call is queued, so isSessionValid() is false
  // as soon as signOut() returns.
  token_.clear();
  expiration_.reset();
  permissions_.clear();
  std::weak_ptr<LocalFacebookClient> weak = weak_from_this();
  platform::MainQueue::post([weak] {
    auto self = weak.lock();
    if (self && self->delegate_) self->delegate_->fbDidLogout();
  });
}

bool LocalFacebookClient::handleOpenURL(const std::string& url) {
  // The client's own scheme is "fb" and the application id.
  std::string prefix = "fb";
  prefix.append(appId_).append("://");
  bool taken = !appId_.empty() && url.rfind(prefix, 0) == 0;
  rec("handleOpenURL", {{"taken", taken}, {"length", url.size()}});
  return taken;
}

void LocalFacebookClient::requestWithGraphPath(const std::string& graphPath, FacebookRequestDelegate* delegate) {
  requestWithGraphPath(graphPath, {}, "GET", delegate);
}

void LocalFacebookClient::requestWithGraphPath(const std::string& graphPath, const FacebookParams& params,
                                               const std::string& httpMethod, FacebookRequestDelegate* delegate) {
  rec("requestWithGraphPath", {{"graphPath", graphPath}, {"httpMethod", httpMethod}, {"params", describe(params)}});
  // A copy, since the caller's path and parameters may be gone when the posted task runs.
  FacebookRequest request{graphPath, params, httpMethod};
  std::weak_ptr<LocalFacebookClient> weak = weak_from_this();
  platform::MainQueue::post([weak, request, delegate] {
    auto self = weak.lock();
    if (!self) return;
    std::string error;
    nlohmann::json result;
    const std::string path = pathPart(request.graphPath);
    // Checked when the answer is made, not when the request is: a signOut() in between makes the
    // request fail.
    if (!self->isSessionValid()) {
      error = "no session: sign in first";
    } else if (path == "me" && request.httpMethod == "GET") {
      result = {{"id", self->userId_}, {"name", self->userName_}};
    } else if (path == "me/photos" && request.httpMethod == "POST") {
      auto it = request.params.find("source");
      // get_if gives null for a text value, so a missing source, a text one and empty bytes all
      // end in the same error.
      const auto* picture = it == request.params.end() ? nullptr : std::get_if<std::vector<uint8_t>>(&it->second);
      if (!picture || picture->empty()) {
        error = "a photo post needs a picture under \"source\"";
      } else {
        ++self->photos_;
        result = {{"id", self->userId_}, {"name", self->userName_}};
      }
    } else {
      error = "unknown graph request " + request.httpMethod + " " + path;
    }
    if (!error.empty()) {
      platform::logWarning("facebook: " + error);
      rec("requestFailed", {{"graphPath", request.graphPath}, {"error", error}});
      if (delegate) delegate->requestDidFailWithError(request, error);
      return;
    }
    rec("requestLoaded", {{"graphPath", request.graphPath}, {"result", result}});
    if (delegate) delegate->requestDidLoad(request, result);
  });
}

void LocalFacebookClient::dialog(const std::string& name, const FacebookParams& params,
                                 FacebookDialogDelegate* delegate) {
  rec("dialog", {{"name", name}, {"params", describe(params)}});
  if (!reachable_) {
    // This answer uses nothing of the client, but it waits in afterNotice_ and so is dropped if
    // the client is destroyed before the notice closes.
    whenNoticeCloses([delegate, name] {
      if (delegate) delegate->dialogDidNotComplete(name);
    });
    return;
  }
  if (!delegate) return;
  // Runs even if the client is gone by then, so the delegate itself must still exist.
  platform::MainQueue::post([delegate, name] { delegate->dialogDidComplete(name); });
}

}  // namespace services
