// Every test program: resources from the build's flat folder, and a data
// folder of its own that is removed at the end, so no test touches the
// player's real data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Paths.h"

namespace {
class QuimbleTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char templ[] = "/tmp/quimble-test-XXXXXX";
    if (char* d = mkdtemp(templ)) dir_ = d;
    platform::setDataDirectory(dir_);
    platform::setResourceDirectoryOverride(QUIMBLE_RESOURCES);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QuimbleTestEnvironment);
}  // namespace
