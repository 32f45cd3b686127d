#pragma once
// The calls the application loop makes into the game for its life and its
// events. Only launching must be answered; the rest defaults to what the
// phone does for a delegate that does not answer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/LaunchOptions.h"
#include "platform/LocalNotifications.h"

namespace platform {

// Interface-orientation bits of the phone (UIInterfaceOrientationMask).
enum InterfaceOrientationMask : int {
  kOrientationMaskPortrait = 1 << 1,
  kOrientationMaskPortraitUpsideDown = 1 << 2,
  kOrientationMaskLandscapeRight = 1 << 3,
  kOrientationMaskLandscapeLeft = 1 << 4,
  kOrientationMaskLandscape = kOrientationMaskLandscapeLeft | kOrientationMaskLandscapeRight,  // 24
  kOrientationMaskAllButUpsideDown = kOrientationMaskPortrait | kOrientationMaskLandscape,     // 26
  kOrientationMaskAll = kOrientationMaskAllButUpsideDown | kOrientationMaskPortraitUpsideDown,
};

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual bool didFinishLaunchingWithOptions(const LaunchOptions& options) = 0;
  virtual void applicationWillResignActive() {}
  virtual void applicationDidBecomeActive() {}
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
  virtual void applicationWillTerminate() {}
  virtual void applicationDidReceiveMemoryWarning() {}
  virtual void applicationSignificantTimeChange() {}
  virtual void didReceiveLocalNotification(const LocalNotification& notification) {}
  // The older URL entry.
  virtual bool handleOpenURL(const std::string& url) { return false; }
  // The newer entry; a delegate that does not answer it gets the older one.
  virtual bool openURL(const std::string& url, const std::string& sourceApplication) { return handleOpenURL(url); }
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& deviceToken) {}
  virtual void didFailToRegisterForRemoteNotificationsWithError(const std::string& error) {}
  virtual void didReceiveRemoteNotification(const std::map<std::string, std::string>& userInfo) {}
  virtual int supportedInterfaceOrientationsForWindow() { return kOrientationMaskAllButUpsideDown; }
};

}  // namespace platform
