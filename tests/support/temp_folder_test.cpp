// The temporary folder and the log capture clean up after themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(TempFolderTest, GoesWithEverythingInItUnlessKept) {
  // Declared outside the block so the paths outlast the folder objects and can be checked after
  // their destructors.
  std::string gone, kept;
  {
    testsupport::TempFolder dir("quimble-support");
    gone = dir.path();
    EXPECT_NE(fs::path(gone).filename().string().find("quimble-support-"), std::string::npos);
    dir.write("a/b/c.txt", "deep");
    EXPECT_EQ(dir.read("a/b/c.txt"), "deep");
    EXPECT_EQ(dir.read("missing"), "");
    testsupport::TempFolder other("quimble-support");
    // The same prefix twice still gives two folders.
    EXPECT_NE(other.path(), gone);
    other.keep();
    kept = other.path();
  }
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::is_directory(kept));
  // keep() left this one behind, so the test removes it.
  fs::remove_all(kept);
}

TEST(LogCaptureTest, StartsEmptyQuietAndPutsTheLoudnessBack) {
  // Loud at the start, so the last check can tell putting the setting back from leaving it quiet.
  platform::setLogQuiet(false);
  platform::logInfo("before the capture");
  {
    testsupport::LogCapture log;
    EXPECT_TRUE(platform::isLogQuiet());
    EXPECT_FALSE(log.has("before the capture"));
    platform::logWarning("sound: missing.wav cannot be read");
    platform::logWarning("sound: missing.wav again");
    EXPECT_TRUE(log.has("missing.wav"));
    EXPECT_EQ(log.count("missing.wav"), 2);
    EXPECT_TRUE(testsupport::logged("missing.wav", "cannot"));
    // "again" and "cannot" are both logged, but in different lines, so the pair must not match.
    EXPECT_FALSE(testsupport::logged("again", "cannot")) << "both parts in one line";
    log.clear();
    EXPECT_FALSE(log.has("missing.wav"));
  }
  EXPECT_FALSE(platform::isLogQuiet());
}

}  // namespace
