/*
 * Keeps the getter and the setter of the shared attribution service on the same ServiceSlot type,
 * paired with LocalInstallAttribution.
 */
#include "services/InstallAttribution.h"

#include "services/LocalInstallAttribution.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<InstallAttribution, LocalInstallAttribution>;

InstallAttribution& InstallAttribution::shared() { return Slot::get(); }
void InstallAttribution::setShared(std::shared_ptr<InstallAttribution> service) { Slot::set(std::move(service)); }

}  // namespace services
