#pragma once
// Attribution kept on the machine: the first activation ever is the install;
// the install date and the count of activations live in "attribution.json".
#include "services/InstallAttribution.h"

namespace services {

class LocalInstallAttribution : public InstallAttribution {
 public:
  static constexpr const char* kFile = "attribution.json";

  void notifyAppID(const std::string& appIdAndKey) override;
  int activationCount() const override;
  bool isInstallReported() const override;
};

}  // namespace services
