#include "services/Rewards.h"

#include "services/LocalRewards.h"

namespace services {
namespace {
std::shared_ptr<Rewards>& slot() {
  static std::shared_ptr<Rewards> s;
  return s;
}
}  // namespace

Rewards& Rewards::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalRewards>();
  return *s;
}

void Rewards::setShared(std::shared_ptr<Rewards> service) { slot() = std::move(service); }

}  // namespace services
