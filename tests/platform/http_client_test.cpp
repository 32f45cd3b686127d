/*
 * Runs the HTTP client against small servers on the loopback interface and checks what its
 * completions receive. A request goes out through get(), and its answer comes back as a task on
 * the main queue, so a test sees nothing until it drains that queue on its own thread. fetch()
 * wraps this round trip for cases that need only the result, while the cases about ordering and
 * cancelling watch the queue themselves. The shared client serves the requests except in the two
 * idle-time cases, which build their own client with a short limit.
 */
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/MainQueue.h"
#include "testsupport/LoopbackServer.h"

using testsupport::reply;
using testsupport::TestServer;

using platform::HttpClient;
using platform::HttpResponse;
using platform::MainQueue;

namespace {

// Drains the main queue, as the game loop would, until the answer arrives.
std::optional<HttpResponse> awaitResponse(std::optional<HttpResponse>& slot) {
  // The limit turns a lost answer into an empty slot instead of a hang. It lies above the longest
  // request timeout used here, 10 seconds, so a request that times out still gets to report it.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!slot && std::chrono::steady_clock::now() < limit) {
    MainQueue::drain();
    // Looks at the slot again after draining, so an answer that has just come in returns without
    // another sleep.
    if (!slot) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return slot;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The queue belongs to the whole process, so tasks left by one test would otherwise run inside
  // the next.
  void SetUp() override { MainQueue::clear(); }
  void TearDown() override { MainQueue::clear(); }

  HttpResponse fetch(const std::string& url, double timeout = 10, HttpClient& client = HttpClient::shared()) {
    std::optional<HttpResponse> got;
    // The completion fills the local from inside drain(), on this same thread, so the slot needs
    // no lock.
    client.get(url, timeout, [&](const HttpResponse& r) { got = r; });
    auto r = awaitResponse(got);
    EXPECT_TRUE(r) << "no completion for " << url;
    // A missing answer has already been recorded as a failure above. The default response only
    // lets the calling test carry on without reading an empty optional.
    return r.value_or(HttpResponse{});
  }
};

TEST_F(HttpClientTest, JsonAnswerArrivesThroughTheMainQueue) {
  TestServer server([](const std::string&) {
    return reply(200, "OK", R"({"scoreForPrize":120000,"timeForPrize":"90"})", "Content-Type: application/json\r\n");
  });
  // A proxy in the environment must not catch loopback requests.
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  std::optional<HttpResponse> got;
  std::thread::id ranOn;
  // Holds a space, two query separators, a slash and a two-byte UTF-8 letter. The request line
  // checked at the end must show them as %20, %26, %3D, %2F and %C3%A9.
  std::string odin = "a b&c=d/é";
  HttpClient::shared().get(server.url("/qv2/trackinstall.php?odin=" + HttpClient::escapeQueryValue(odin)), 10,
                           [&](const HttpResponse& r) {
                             got = r;
                             ranOn = std::this_thread::get_id();
                           });
  // The answer waits on the main queue until the main loop runs it.
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Watches pending() and does not drain, so the answer can be seen waiting while the completion
  // has not run yet.
  while (MainQueue::pending() == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(got);
  MainQueue::drain();
  // Comes before the ASSERT, which leaves the test when it fails and would keep the proxy set for
  // later tests.
  unsetenv("http_proxy");
  ASSERT_TRUE(got);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(got->ok());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, R"({"scoreForPrize":120000,"timeForPrize":"90"})");
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0], "GET /qv2/trackinstall.php?odin=a%20b%26c%3Dd%2F%C3%A9 HTTP/1.1");
}

TEST_F(HttpClientTest, ServerErrorsAndRedirects) {
  // Chooses the answer by the path in the request line. The target of /moved, /here, matches none
  // of the tests and falls through to the final 200.
  TestServer server([](const std::string& line) {
    if (line.find("/missing") != std::string::npos) return reply(404, "Not Found", "no such page");
    if (line.find("/moved") != std::string::npos) return reply(302, "Found", "", "Location: /here\r\n");
    if (line.find("/loop") != std::string::npos) return reply(302, "Found", "", "Location: /loop\r\n");
    if (line.find("/elsewhere") != std::string::npos)
      return reply(302, "Found", "", "Location: file:///etc/passwd\r\n");
    return reply(200, "OK", "arrived");
  });
  HttpResponse notFound = fetch(server.url("/missing"));
  EXPECT_EQ(notFound.status, 404);
  // A 404 is a complete answer: status and body are kept and error stays empty, though ok() is
  // false. The error text is for transfers that fail.
  EXPECT_TRUE(notFound.error.empty());
  EXPECT_FALSE(notFound.ok());
  EXPECT_EQ(notFound.body, "no such page");

  HttpResponse moved = fetch(server.url("/moved"));
  EXPECT_TRUE(moved.ok());
  EXPECT_EQ(moved.body, "arrived");

  HttpResponse loop = fetch(server.url("/loop"));
  EXPECT_FALSE(loop.ok());
  EXPECT_FALSE(loop.error.empty());
  size_t loops = 0;
  for (const auto& l : server.requestLines()) loops += l.find("/loop") != std::string::npos;
  // The first request is not a redirect, so a limit of n lets n + 1 requests reach the server
  // before the client gives up.
  EXPECT_EQ(loops, static_cast<size_t>(HttpClient::kMaxRedirects + 1));

  // A redirect must not lead from the web to a local file; it has to end as an error.
  HttpResponse elsewhere = fetch(server.url("/elsewhere"));
  EXPECT_FALSE(elsewhere.ok());
  EXPECT_FALSE(elsewhere.error.empty());
}

TEST_F(HttpClientTest, SilentServerTimesOutAndRefusedPortFails) {
  TestServer silent([](const std::string&) { return std::string(); });
  HttpResponse timedOut = fetch(silent.url("/qv2/getconstants.php"), 0.3);
  // Status 0 means that no HTTP answer came, which sets a timeout apart from an error status sent
  // by a server.
  EXPECT_EQ(timedOut.status, 0);
  EXPECT_FALSE(timedOut.error.empty());
  EXPECT_FALSE(timedOut.ok());

  int port;
  {
    // The server lives only for this block. Its port was free a moment ago and nobody listens
    // there once it is destroyed, so the next connection is refused.
    TestServer closed([](const std::string&) { return std::string(); });
    port = std::stoi(closed.url("").substr(std::string("http://127.0.0.1:").size()));
  }
  HttpResponse refused = fetch("http://127.0.0.1:" + std::to_string(port) + "/", 5);
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "127.0.0.1/x"}) {
    SCOPED_TRACE(url);
    std::optional<HttpResponse> got;
    HttpClient::shared().get(url, 5, [&](const HttpResponse& r) { got = r; });
    // Even a request refused at once must report through the queue, so a caller can rely on get()
    // returning before its completion runs.
    EXPECT_FALSE(got) << "the completion never runs inside get()";
    auto r = awaitResponse(got);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok());
    EXPECT_FALSE(r->error.empty());
  }
}

TEST_F(HttpClientTest, CancelledRequestCallsNoCompletion) {
  TestServer silent([](const std::string&) { return std::string(); });
  bool cancelledRan = false;
  uint64_t id = HttpClient::shared().get(silent.url("/a"), 0.2, [&](const HttpResponse&) { cancelledRan = true; });
  HttpClient::shared().cancel(id);
  // A later request that times out after the cancelled one would have.
  HttpResponse later = fetch(silent.url("/b"), 0.6);
  EXPECT_FALSE(later.error.empty());
  // Runs whatever is still queued, so a late completion of the cancelled request would show itself
  // here.
  MainQueue::drain();
  EXPECT_FALSE(cancelledRan);

  // Also when the answer is already on the main queue.
  TestServer fast([](const std::string&) { return reply(200, "OK", "x"); });
  bool ran = false;
  uint64_t queued = HttpClient::shared().get(fast.url("/"), 5, [&](const HttpResponse&) { ran = true; });
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (MainQueue::pending() == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  HttpClient::shared().cancel(queued);
  MainQueue::drain();
  EXPECT_FALSE(ran);
}

// RTLD_NOLOAD yields a handle only when the library is already in the process, so asking never
// loads it. A handle still counts as a reference, and without the dlclose() the question itself
// would keep curl loaded.
bool curlInProcess() {
  for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
    if (void* h = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(h);
      return true;
    }
  return false;
}

// Waits for curl to leave the process; another test's client in the same
// process may hold it for up to its own idle time.
bool curlUnloadedWithin(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (curlInProcess() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Asks once more, so the result tells the state now and not whether the time ran out.
  return !curlInProcess();
}

TEST_F(HttpClientTest, IdleClientUnloadsCurlAndLoadsItAgainWhenAsked) {
  TestServer server([](const std::string& line) {
    return reply(200, "OK", line.find("/second") != std::string::npos ? "two" : "one");
  });
  HttpClient client(0.05);
  HttpResponse first = fetch(server.url("/first"), 10, client);
  EXPECT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.body, "one");
  EXPECT_TRUE(curlUnloadedWithin(std::chrono::seconds(20))) << "curl stays loaded after the client went quiet";

  HttpResponse second = fetch(server.url("/second"), 10, client);
  EXPECT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.body, "two");
  // Exactly two requests: loading curl again must not send the first one a second time.
  EXPECT_EQ(server.requestLines().size(), 2u);
}

TEST_F(HttpClientTest, BusyClientKeepsCurlUntilItsAnswerCame) {
  // The answer comes after several idle times: the transfer in flight keeps
  // curl loaded and its answer still arrives.
  TestServer slow([](const std::string&) {
    // 400 ms is eight idle times of 50 ms, so a client that counted only from the start of the
    // request would unload in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return reply(200, "OK", "late");
  });
  HttpClient client(0.05);
  HttpResponse late = fetch(slow.url("/"), 10, client);
  EXPECT_TRUE(late.ok()) << late.error;
  EXPECT_EQ(late.body, "late");
}

TEST(HttpClientEscapeTest, EscapesEverythingButUnreservedCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"da39a3ee5e6b4b0d3255bfef95601890afd80709", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"A-Z_a.z~09", "A-Z_a.z~09"},
      {"a b", "a%20b"},
      {"&=?#/+%", "%26%3D%3F%23%2F%2B%25"},
      {"é", "%C3%A9"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::escapeQueryValue(c.in), c.out) << c.in;
  // The length is given because a plain C string would end at the zero byte.
  EXPECT_EQ(HttpClient::escapeQueryValue(std::string("\0\n", 2)), "%00%0A");
}

}  // namespace
