#include "services/GameCenter.h"

#include "services/LocalGameCenter.h"

namespace services {
namespace {
std::shared_ptr<GameCenter>& slot() {
  static std::shared_ptr<GameCenter> s;
  return s;
}
}  // namespace

GameCenter& GameCenter::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalGameCenter>();
  return *s;
}

void GameCenter::setShared(std::shared_ptr<GameCenter> service) { slot() = std::move(service); }

}  // namespace services
