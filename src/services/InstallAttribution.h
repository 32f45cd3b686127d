#pragma once
// The install-attribution service, told of every activation of the game.
#include <memory>
#include <string>

namespace services {

class InstallAttribution {
 public:
  virtual ~InstallAttribution() = default;

  // `appIdAndKey` is the store application identifier, ";" and the
  // developer key, as one string.
  virtual void notifyAppID(const std::string& appIdAndKey) = 0;
  // Activations counted on this machine (across launches), and whether the
  // install itself has been reported.
  virtual int activationCount() const = 0;
  virtual bool isInstallReported() const = 0;

  static InstallAttribution& shared();
  static void setShared(std::shared_ptr<InstallAttribution> service);
};

}  // namespace services
