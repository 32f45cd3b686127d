/*
 * Gives the game one access point to Game Center, a ServiceSlot with LocalGameCenter as its local
 * implementation.
 */
#include "services/GameCenter.h"

#include "services/LocalGameCenter.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<GameCenter, LocalGameCenter>;

GameCenter& GameCenter::shared() { return Slot::get(); }
void GameCenter::setShared(std::shared_ptr<GameCenter> service) { Slot::set(std::move(service)); }

}  // namespace services
