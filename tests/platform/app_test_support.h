/*
 * Supplies a fixture that puts the process-wide platform objects into a known state around each
 * test, and a delegate that turns callbacks into an ordered list of strings. A test launches the
 * application with the delegate, moves the manual clock or sends events, then compares the list
 * with what it expects.
 */
#pragma once
// Shared pieces of the application-side tests: a fresh data folder, a
// manual clock and a delegate that writes down what it was told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

class RecordingDelegate : public platform::ApplicationDelegate {
 public:
  std::vector<std::string> calls;
  std::vector<platform::LocalNotification> notifications;
  // What the launch callback returns; set it to false before launching to play a delegate that
  // refuses.
  bool launchAnswer = true;

  bool didFinishLaunchingWithOptions(const platform::LaunchOptions& o) override {
    calls.push_back(o.launchedFromLocalNotification() ? "launch(notification)" : "launch");
    return launchAnswer;
  }
  void applicationWillResignActive() override { calls.push_back("resign"); }
  void applicationDidBecomeActive() override { calls.push_back("active"); }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
  void applicationWillTerminate() override { calls.push_back("terminate"); }
  void applicationDidReceiveMemoryWarning() override { calls.push_back("memory"); }
  void applicationSignificantTimeChange() override { calls.push_back("timechange"); }
  // Logs a plain marker to keep the order among other callbacks, and keeps a copy of the
  // notification so its contents can be checked separately.
  void didReceiveLocalNotification(const platform::LocalNotification& n) override {
    calls.push_back("notification");
    notifications.push_back(n);
  }
  bool handleOpenURL(const std::string& url) override {
    calls.push_back("handleOpenURL " + url);
    return true;
  }
  void didFailToRegisterForRemoteNotificationsWithError(const std::string&) override {
    calls.push_back("remoteFailed");
  }
};

// Every application-side test starts from a fresh process-wide state.
class AppFixture : public ::testing::Test {
 protected:
  // The data folder and the clock go in before the shared objects are reset and reloaded, so
  // whatever those read comes from this test's own folder and time.
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::setDataDirectory(dir.path());
    clock = std::make_shared<platform::ManualClock>();
    platform::Clock::setShared(clock);
    platform::Application::shared().resetForTest();
    platform::RunLoop::shared().reset();
    platform::MainQueue::clear();
    platform::LocalNotifications::shared().reload();
    platform::AlertCenter::shared().reset();
  }
  // Shared objects are reset while the temporary folder and manual clock are still installed. Both
  // are withdrawn last, before the members that own them are destroyed.
  void TearDown() override {
    platform::Application::shared().resetForTest();
    platform::RunLoop::shared().reset();
    platform::MainQueue::clear();
    platform::LocalNotifications::shared().reload();
    platform::AlertCenter::shared().reset();
    platform::Clock::setShared(nullptr);
    platform::setDataDirectory("");
  }

  platform::Application& app() { return platform::Application::shared(); }

  static bool logged(const std::string& part) { return testsupport::logged(part); }

  TempFolder dir;
  // The same object is installed as the shared clock, so advancing it here moves the time that
  // platform code sees.
  std::shared_ptr<platform::ManualClock> clock;
};

}  // namespace testsupport
