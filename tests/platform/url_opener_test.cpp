/*
 * Runs a table of strings through the shared URL opener and checks that web addresses are accepted
 * and the rest are refused with a log line. Recording is switched on first, so accepted addresses
 * can be read back as a list. The opener outlives a single test, which is why its list is emptied
 * on both sides of the test.
 */
#include "app_test_support.h"
#include "platform/UrlOpener.h"

using platform::UrlOpener;
using testsupport::AppFixture;

namespace {

class UrlOpenerTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    UrlOpener::shared().setRecording(true);
    UrlOpener::shared().clearOpenedURLs();
  }
  void TearDown() override {
    UrlOpener::shared().clearOpenedURLs();
    AppFixture::TearDown();
  }
};

TEST_F(UrlOpenerTest, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://www.example.test/quimble", true},
      {"HTTP://example.test", true},
      {"http://example.test/a?b=c&d=$(x)", true},  // never reaches a shell
      {"ftp://example.test", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"itms-apps://itunes.example.test/app", false},
      {"https://", false},
      {"https:///path", false},
      {"http://exa mple.test", false},
      {"http://example.test\n--help", false},
      {"--version", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, a refusal logged for an earlier row would still be found and would spoil the
    // check on the next accepted one.
    platform::clearLog();
    EXPECT_EQ(UrlOpener::shared().openURL(c.url), c.opens);
    EXPECT_EQ(logged("refused to open"), !c.opens);
  }
  // Three of the thirteen rows are accepted, and they come back in call order with their spelling
  // unchanged, upper-case scheme included.
  EXPECT_EQ(UrlOpener::shared().openedURLs(),
            (std::vector<std::string>{"https://www.example.test/quimble", "HTTP://example.test",
                                      "http://example.test/a?b=c&d=$(x)"}));
}

}  // namespace
