#pragma once
// Opens web pages in the desktop's browser (xdg-open). Only http and https
// are opened; anything else is refused with a logged error. Tests switch on
// recording, which keeps the URLs and starts nothing.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  static UrlOpener& shared();

  // True when the URL was handed on (or recorded).
  bool openURL(const std::string& url);
  // An http or https URL with a host and no blanks or control characters.
  static bool canOpenURL(const std::string& url);

  void setRecording(bool recording);
  std::vector<std::string> openedURLs() const;
  void clearOpenedURLs();

 private:
  mutable std::mutex mutex_;
  bool recording_ = false;
  std::vector<std::string> opened_;
};

}  // namespace platform
