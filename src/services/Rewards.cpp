/*
 * Forwards both static accessors to one ServiceSlot, so a service given to setShared goes to the
 * slot that shared reads.
 */
#include "services/Rewards.h"

#include "services/LocalRewards.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<Rewards, LocalRewards>;

Rewards& Rewards::shared() { return Slot::get(); }
void Rewards::setShared(std::shared_ptr<Rewards> service) { Slot::set(std::move(service)); }

}  // namespace services
