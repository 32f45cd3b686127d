/*
 * Gives a test newly reset shared objects: the platform, engine and game singletons are put on a
 * temporary folder, and a manual clock replaces the shared one. The constructor does this through
 * reset(), and the destructor lets the objects go again. In between, the manual clock moves when
 * the test calls advance().
 */
#include "testsupport/FreshWorld.h"

#include <chrono>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "kit/SoundManager.h"
#include "platform/AlertCenter.h"
#include "platform/Application.h"
#include "platform/LocalNotifications.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "play/CoinManager.h"
#include "play/DataManager.h"
#include "road/ScreenNavigator.h"
#include "services/ServiceRegistry.h"

namespace testsupport {

FreshWorld::FreshWorld(const std::string& resources) : folder_("quimble-world") {
  // An empty resources path falls back to the build's own folder.
  clock_ = reset(folder_.path(), resources.empty() ? std::string(QUIMBLE_RESOURCES) : resources);
  releaseGameManagers();
}

FreshWorld::~FreshWorld() {
  platform::Application::shared().resetForTest();
  engine::Director::resetSharedDirector();
  releaseGameManagers();
  platform::RunLoop::shared().reset();
  platform::MainQueue::clear();
  platform::AlertCenter::shared().reset();
  SoundManager::releaseSoundManager();
  // The store is let go of before its folder is removed.
  platform::UserDefaults::resetStandard(folder_.file("userdefaults.sqlite"));
  // Last, so the resets above still run under the manual clock.
  platform::Clock::setShared(nullptr);
}

// The clock moves first so that run loop work has come due; the queue is drained last, so what
// that work posts there runs in the same call.
void FreshWorld::advance(double seconds) {
  clock_->advance(std::chrono::duration<double>(seconds));
  platform::RunLoop::shared().runDue();
  platform::MainQueue::drain();
}

std::shared_ptr<platform::ManualClock> FreshWorld::reset(const std::string& dataDir, const std::string& resources) {
  platform::setDataDirectory(dataDir);
  platform::setResourceDirectoryOverride(resources);
  platform::UserDefaults::resetStandard(dataDir + "/userdefaults.sqlite");
  platform::SecureStore::resetShared(platform::SecureStore::Backend::Memory);
  auto clock = std::make_shared<platform::ManualClock>();
  // Installed before the resets below, so any time they read comes from the manual clock.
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
  // The run's overlays reach the other screens as in the program.
  ScreenNavigator::installShared();
  return clock;
}

void FreshWorld::releaseGameManagers() {
  CoinManager::releaseCoinManager();
  DataManager::releaseDataManager();
}

}  // namespace testsupport
