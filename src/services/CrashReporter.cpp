/*
 * Routes the shared reporter's getter and setter through one ServiceSlot type, with
 * LocalCrashReporter named as the local implementation.
 */
#include "services/CrashReporter.h"

#include "services/LocalCrashReporter.h"
#include "services/ServiceSlot.h"

namespace services {

using Slot = ServiceSlot<CrashReporter, LocalCrashReporter>;

CrashReporter& CrashReporter::shared() { return Slot::get(); }
void CrashReporter::setShared(std::shared_ptr<CrashReporter> service) { Slot::set(std::move(service)); }

}  // namespace services
