/*
 * Hands out the one tournament service through a ServiceSlot: a LocalTournamentService made on
 * first use, or the one given to setShared().
 */
#include "services/TournamentService.h"

#include "services/LocalTournamentService.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<TournamentService, LocalTournamentService>;

TournamentService& TournamentService::shared() { return Slot::get(); }
void TournamentService::setShared(std::shared_ptr<TournamentService> service) { Slot::set(std::move(service)); }

}  // namespace services
