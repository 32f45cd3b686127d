/*
 * Keeps the program-wide analytics service in a ServiceSlot typed with LocalAnalytics, which both
 * accessors go through.
 */
#include "services/Analytics.h"

#include "services/LocalAnalytics.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<Analytics, LocalAnalytics>;

Analytics& Analytics::shared() { return Slot::get(); }
void Analytics::setShared(std::shared_ptr<Analytics> service) { Slot::set(std::move(service)); }

}  // namespace services
