/*
 * Checks the secret store with both of its backends: memory only, and the desktop's secret
 * service. One shared routine runs the same reads and writes against each. The memory test hides
 * the session bus through environment variables and then searches the disk and the log for the
 * secret. The service test needs a keyring of its own, so it starts this same test program again
 * inside a private bus, where an environment variable turns on the inner test; the outer one
 * judges it by exit status and log.
 */
#include "platform/SecureStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "testsupport/TempFolder.h"

using platform::SecureStore;
using namespace std::chrono;

namespace {

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer getenv gave. A null value here means the variable is to be unset.
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    // Restores in reverse order, so a name set twice ends with the value it had before the first
    // change.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Searches every regular file below dir for the text. A directory that cannot be opened ends the
// walk and gives false, the same answer as no match.
bool anyFileContains(const std::string& dir, const std::string& needle) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && testsupport::readFile(it->path().string()).find(needle) != std::string::npos)
      return true;
  }
  return false;
}

// Expects a store without an access_token and removes each key it sets, so callers can go on with
// the same store.
void exerciseStore(SecureStore& store) {
  const std::string token = "EAAB-token-1f2e3d4c5b6a";
  // The odd 123 milliseconds show whether a date keeps its fraction of a second when stored and
  // read back.
  const auto expires = system_clock::time_point(milliseconds(1893456000123LL));
  EXPECT_FALSE(store.get("access_token"));
  store.set("access_token", token);
  store.setDate("exp_date", expires);
  EXPECT_EQ(store.get("access_token"), token);
  EXPECT_EQ(store.getDate("exp_date"), expires);
  store.set("access_token", "second");
  EXPECT_EQ(store.get("access_token"), "second");
  store.remove("access_token");
  EXPECT_FALSE(store.get("access_token"));
  // Text that is no date must give an empty result from getDate, not some default time.
  store.set("not_a_date", "soon");
  EXPECT_FALSE(store.getDate("not_a_date"));
  store.remove("not_a_date");
  store.remove("exp_date");
}

TEST(SecureStoreTest, WithoutASessionBusSecretsStayInMemoryOnly) {
  testsupport::TempFolder home;
  ScopedEnv env;
  // Clearing the address alone is not enough, since a bus client may also look for a socket in the
  // runtime directory; that is pointed at an empty folder.
  env.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
  env.set("XDG_RUNTIME_DIR", home.path().c_str());
  env.set("HOME", home.path().c_str());
  env.set("XDG_DATA_HOME", home.file("data").c_str());
  platform::setLogQuiet(true);
  platform::clearLog();
  std::vector<std::string> seen;
  // The sink refers to the local vector, so it has to be taken out again before the test returns.
  platform::setLogSink([&](platform::LogLevel, const std::string& l) { seen.push_back(l); });

  SecureStore store(SecureStore::Backend::SecretService);
  // The secret service was asked for, but without a bus the store must report the backend it
  // really uses.
  EXPECT_EQ(store.backend(), SecureStore::Backend::Memory);
  exerciseStore(store);
  store.set("access_token", "kept-secret-value");
  EXPECT_FALSE(anyFileContains(home.path(), "kept-secret-value"));
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "nothing is written anywhere";

  // The fallback has to be announced in the log, while no line may carry the secret itself.
  bool toldWhich = false;
  for (const auto& l : seen) {
    toldWhich |= l.find("memory") != std::string::npos;
    EXPECT_EQ(l.find("kept-secret-value"), std::string::npos) << l;
  }
  EXPECT_TRUE(toldWhich);
  platform::setLogSink(nullptr);
  platform::setLogQuiet(false);

  // A fresh store knows nothing of the last one's secrets.
  SecureStore again(SecureStore::Backend::Memory);
  EXPECT_FALSE(again.get("access_token"));
}

// Runs inside a private session bus with a keyring daemon (see the next test).
TEST(SecureStoreTest, SecretServiceInner) {
  if (!std::getenv("QUIMBLE_SECRET_SERVICE_TEST")) GTEST_SKIP() << "run by SecretServiceKeepsSecretsAcrossStores";
  SecureStore store(SecureStore::Backend::SecretService);
  ASSERT_EQ(store.backend(), SecureStore::Backend::SecretService);
  exerciseStore(store);
  store.set("access_token", "kept-secret-value");
  // A second object on the same service sees the first one's secret, and its removal below is seen
  // by the first.
  SecureStore other(SecureStore::Backend::SecretService);
  EXPECT_EQ(other.get("access_token"), "kept-secret-value") << "held by the service, not by the object";
  EXPECT_FALSE(anyFileContains(std::getenv("HOME"), "kept-secret-value")) << "the keyring file is encrypted";
  other.remove("access_token");
  EXPECT_FALSE(store.get("access_token"));
}

TEST(SecureStoreTest, SecretServiceKeepsSecretsAcrossStores) {
  // Inside the inner run this test steps aside, so it can't start yet another copy.
  if (std::getenv("QUIMBLE_SECRET_SERVICE_TEST")) GTEST_SKIP();
  if (system("command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
  testsupport::TempFolder home;
  std::filesystem::create_directories(home.file("run"));
  // A runtime directory is expected to be open to its owner only.
  std::filesystem::permissions(home.file("run"), std::filesystem::perms::owner_all);
  // The path is resolved here because inside the shell /proc/self/exe would name the shell.
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  // The daemon reads the keyring password from its input and prints variable settings, which eval
  // applies to the shell before the inner test starts. The test's output goes to a file for the
  // parent to read.
  std::string script =
      "export HOME='" + home.path() + "' XDG_DATA_HOME='" + home.file("data") + "' XDG_RUNTIME_DIR='" +
      home.file("run") +
      "' QUIMBLE_SECRET_SERVICE_TEST=1; "
      "eval \"$(printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets)\" >/dev/null; "
      "'" +
      self + "' --gtest_filter=SecureStoreTest.SecretServiceInner >'" + home.file("inner.log") + "' 2>&1";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit leaves without running the exit
    // handlers and buffered output copied from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::string log = testsupport::readFile(home.file("inner.log"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  // Exit status 0 is not proof enough: a skipped test, or a filter that matches nothing, also ends
  // with 0. The log must therefore show one passed test and no skip.
  EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
  EXPECT_EQ(log.find("SKIPPED"), std::string::npos) << log;
}

}  // namespace
