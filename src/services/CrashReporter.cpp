#include "services/CrashReporter.h"

#include "services/LocalCrashReporter.h"

namespace services {
namespace {
std::shared_ptr<CrashReporter>& slot() {
  static std::shared_ptr<CrashReporter> s;
  return s;
}
}  // namespace

CrashReporter& CrashReporter::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalCrashReporter>();
  return *s;
}

void CrashReporter::setShared(std::shared_ptr<CrashReporter> service) { slot() = std::move(service); }

}  // namespace services
