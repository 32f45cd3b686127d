#pragma once
// A fresh world for each test of the game: its own data folder and
// settings store, a manual clock, fresh services, director, sound, timers
// and managers, with resources from the build.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// Much of what a game test reaches for, as the fixture has always brought it.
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
#include "services/ServiceRegistry.h"
#include "testsupport/FreshWorld.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.emplace();
    dataDir = world_->dataDir();
    clock = world_->clock();
  }

  void TearDown() override { world_.reset(); }

  // Moves both clocks and fires the timers and main-queue work now due.
  void advance(double seconds) { world_->advance(seconds); }

  std::string dataDir;
  std::shared_ptr<platform::ManualClock> clock;

 private:
  std::optional<testsupport::FreshWorld> world_;
};
