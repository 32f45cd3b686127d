#pragma once
// The first-launch state the game tests and the calibration bot both start
// from: data folder, settings store and resources as given, an in-memory
// secure store, a manual clock, and fresh application, timers, main queue,
// alerts, notifications, services, sound and director. No test framework
// here, so the bot can share it.
#include <memory>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "kit/SoundManager.h"
#include "platform/AlertCenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "road/ScreenNavigator.h"
#include "services/ServiceRegistry.h"

// Returns the manual clock now shared.
inline std::shared_ptr<platform::ManualClock> resetToFreshWorld(const std::string& dataDir,
                                                                const std::string& resources) {
  platform::setDataDirectory(dataDir);
  platform::setResourceDirectoryOverride(resources);
  platform::UserDefaults::resetStandard(dataDir + "/userdefaults.sqlite");
  platform::SecureStore::resetShared(platform::SecureStore::Backend::Memory);
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::setShared(clock);
  platform::Application::shared().resetForTest();
  platform::RunLoop::shared().reset();
  platform::MainQueue::clear();
  platform::AlertCenter::shared().reset();
  platform::LocalNotifications::shared().reload();
  services::ServiceRegistry::resetAll();
  SoundManager::releaseSoundManager();
  engine::AudioEngine::resetShared();
  engine::Director::resetSharedDirector();
  ScreenNavigator::installShared();
  return clock;
}
