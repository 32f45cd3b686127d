#include "services/TournamentService.h"

#include "services/LocalTournamentService.h"

namespace services {
namespace {
std::shared_ptr<TournamentService>& slot() {
  static std::shared_ptr<TournamentService> s;
  return s;
}
}  // namespace

TournamentService& TournamentService::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalTournamentService>();
  return *s;
}

void TournamentService::setShared(std::shared_ptr<TournamentService> service) { slot() = std::move(service); }

}  // namespace services
