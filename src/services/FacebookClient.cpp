/*
 * Makes Facebook clients through a replaceable factory: an installed factory gets the application
 * id and delegate unchanged, and an empty one leaves a LocalFacebookClient.
 */
#include "services/FacebookClient.h"

#include "services/LocalFacebookClient.h"

namespace services {
namespace {
// A function-local static is built on first use, so setFactory works even during another file's
// static initialization.
FacebookClient::Factory& factory() {
  static FacebookClient::Factory f;
  return f;
}
}  // namespace

std::shared_ptr<FacebookClient> FacebookClient::create(const std::string& appId, FacebookSessionDelegate* delegate) {
  if (factory()) return factory()(appId, delegate);
  return std::make_shared<LocalFacebookClient>(appId, delegate);
}

void FacebookClient::setFactory(Factory f) { factory() = std::move(f); }

std::chrono::system_clock::time_point FacebookClient::distantFuture() {
  // 2200-01-01: the phone's year 4001 does not fit the clock's nanoseconds.
  return std::chrono::system_clock::time_point(std::chrono::seconds(7258118400LL));
}

}  // namespace services
