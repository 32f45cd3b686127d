#include "services/Analytics.h"

#include "services/LocalAnalytics.h"

namespace services {
namespace {
std::shared_ptr<Analytics>& slot() {
  static std::shared_ptr<Analytics> s;
  return s;
}
}  // namespace

Analytics& Analytics::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalAnalytics>();
  return *s;
}

void Analytics::setShared(std::shared_ptr<Analytics> service) { slot() = std::move(service); }

}  // namespace services
