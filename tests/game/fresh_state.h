#pragma once
// Small helpers the headless game tests share: a look into the log, and a
// device profile with a fresh data folder for one test.
#include <string>

#include "engine/Director.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

using testsupport::logged;

// A quiet, cleared log, `profile`, the built resources, the defaults store
// and data folder in `dir`, and a new director.
inline void useFreshDeviceAndData(platform::DeviceProfile profile, const testsupport::TempFolder& dir) {
  platform::setLogQuiet(true);
  platform::clearLog();
  platform::Device::current().setProfile(profile);
  platform::setDataDirectory(dir.path());
  platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  platform::UserDefaults::resetStandard(dir.file("defaults.sqlite"));
  engine::Director::resetSharedDirector();
}

// The phone profile and the defaults store and data folder in `dir` for one
// test; restore() puts back the profile and data folder that were there.
class PhoneDataScope {
 public:
  void enter(const testsupport::TempFolder& dir) {
    platform::setLogQuiet(true);
    platform::clearLog();
    savedProfile_ = platform::Device::current().profile();
    platform::Device::current().setProfile(platform::DeviceProfile::IPhone);
    savedData_ = platform::dataDirectory();
    platform::setDataDirectory(dir.path());
    platform::UserDefaults::resetStandard(dir.file("defaults.sqlite"));
  }
  void restore() {
    platform::UserDefaults::resetStandard();
    platform::setDataDirectory(savedData_);
    platform::Device::current().setProfile(savedProfile_);
  }

 private:
  std::string savedData_;
  platform::DeviceProfile savedProfile_ = platform::DeviceProfile::IPad;
};
