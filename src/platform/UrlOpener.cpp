/*
 * Checks a web address, then either records it or starts xdg-open with it. Each URL that openURL()
 * accepts and hands on ends up in opened_, recording or not. mutex_ guards the list and the
 * switch, and is released while the process is started.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace platform {

UrlOpener& UrlOpener::shared() {
  static UrlOpener o;
  return o;
}

bool UrlOpener::canOpenURL(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart;
  if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // Read as unsigned, so bytes above 0x7f do not turn negative and get refused as blanks.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

bool UrlOpener::openURL(const std::string& url) {
  if (!canOpenURL(url)) {
    logError("refused to open \"" + url.substr(0, 200) + "\": only http and https web addresses are opened");
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) {
      opened_.push_back(url);
      return true;
    }
  }
  // An argv, never a shell: nothing in the URL is interpreted.
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, hence strerror(rc) rather than errno.
  if (rc != 0) {
    logError("cannot start xdg-open for " + url + ": " + std::strerror(rc));
    return false;
  }
  logInfo("opened " + url);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_.push_back(url);
  }
  // Reaped aside so it leaves no zombie and the main loop never waits.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void UrlOpener::setRecording(bool recording) {
  std::lock_guard<std::mutex> lock(mutex_);
  recording_ = recording;
}

std::vector<std::string> UrlOpener::openedURLs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

void UrlOpener::clearOpenedURLs() {
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.clear();
}

}  // namespace platform
