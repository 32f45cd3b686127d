#pragma once
// A fresh world for each test of the game: its own data folder and
// settings store, a manual clock, fresh services, director, sound and
// timers, with resources from the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "kit/SoundManager.h"
#include "platform/AlertCenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"

#include "fresh_world.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/quimble-game-XXXXXX";
    dataDir = mkdtemp(templ);
    clock = resetToFreshWorld(dataDir, QUIMBLE_RESOURCES);
  }

  void TearDown() override {
    platform::Application::shared().resetForTest();
    engine::Director::resetSharedDirector();
    platform::RunLoop::shared().reset();
    platform::MainQueue::clear();
    platform::AlertCenter::shared().reset();
    SoundManager::releaseSoundManager();
    platform::UserDefaults::resetStandard(dataDir + "/userdefaults.sqlite");
    platform::Clock::setShared(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Moves both clocks and fires the timers and main-queue work now due.
  void advance(double seconds) {
    clock->advance(std::chrono::duration<double>(seconds));
    platform::RunLoop::shared().runDue();
    platform::MainQueue::drain();
  }

  std::string dataDir;
  std::shared_ptr<platform::ManualClock> clock;
};
