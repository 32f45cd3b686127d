#include "services/InstallAttribution.h"

#include "services/LocalInstallAttribution.h"

namespace services {
namespace {
std::shared_ptr<InstallAttribution>& slot() {
  static std::shared_ptr<InstallAttribution> s;
  return s;
}
}  // namespace

InstallAttribution& InstallAttribution::shared() {
  auto& s = slot();
  if (!s) s = std::make_shared<LocalInstallAttribution>();
  return *s;
}

void InstallAttribution::setShared(std::shared_ptr<InstallAttribution> service) { slot() = std::move(service); }

}  // namespace services
