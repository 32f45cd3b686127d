/*
 * Silences the shared log while a capture object lives and searches the lines the log keeps, which
 * the constructor empties first.
 */
#include "testsupport/LogCapture.h"

#include "platform/Log.h"

namespace testsupport {

LogCapture::LogCapture() : wasQuiet_(platform::isLogQuiet()) {
  platform::setLogQuiet(true);
  platform::clearLog();
}

// Restores the earlier setting instead of plain false, so captures can nest.
LogCapture::~LogCapture() { platform::setLogQuiet(wasQuiet_); }

std::vector<std::string> LogCapture::lines() const { return platform::logLines(); }
bool LogCapture::has(const std::string& part) const { return logged(part); }
int LogCapture::count(const std::string& part) const { return loggedCount(part); }
void LogCapture::clear() { platform::clearLog(); }

bool logged(const std::string& part, const std::string& also) {
  for (const auto& l : platform::logLines())
    if (l.find(part) != std::string::npos && (also.empty() || l.find(also) != std::string::npos)) return true;
  return false;
}

// Counts lines, not occurrences: a line holding part twice adds one. An empty also sets no second
// condition.
int loggedCount(const std::string& part, const std::string& also) {
  int n = 0;
  for (const auto& l : platform::logLines())
    n += l.find(part) != std::string::npos && (also.empty() || l.find(also) != std::string::npos);
  return n;
}

}  // namespace testsupport
