#pragma once
// Each services test: a fresh temporary data folder, fresh local services,
// an empty main queue, a fresh director (the services' own screens go
// over its scenes) and a quiet log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Paths.h"
#include "services/ServiceRecorder.h"
#include "services/ServiceRegistry.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

namespace servicetest {

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<testsupport::TempFolder>("quimble-services");
    dir_ = folder_->path();
    platform::setDataDirectory(dir_);
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::MainQueue::clear();
    services::ServiceRegistry::resetAll();
    engine::Director::resetSharedDirector();
  }
  void TearDown() override {
    engine::Director::resetSharedDirector();
    services::ServiceRegistry::resetAll();
    platform::MainQueue::clear();
    platform::Clock::setShared(nullptr);
    platform::setLogQuiet(false);
    folder_.reset();
  }

  // Runs the main queue until nothing more is posted.
  static void drainAll() {
    // Work that keeps posting more work cannot hang a test: the loop gives up after 20 rounds.
    for (int i = 0; i < 20 && platform::MainQueue::pending() > 0; ++i) platform::MainQueue::drain();
  }
  std::string file(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }
  std::vector<nlohmann::json> jsonLines(const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(file(name));
    for (std::string line; std::getline(in, line);) {
      // The false turns parse exceptions off: a bad line comes back discarded and fails the check,
      // but reading goes on.
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      out.push_back(j);
    }
    return out;
  }
  static bool logged(const std::string& text) { return testsupport::logged(text); }
  static std::vector<std::string> calls(const std::string& service) {
    return services::ServiceRecorder::shared().callNames(service);
  }

  std::unique_ptr<testsupport::TempFolder> folder_;
  std::string dir_;
};

}  // namespace servicetest
