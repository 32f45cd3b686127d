#pragma once
// What the platform log holds, for tests that check a message was (or was
// not) logged.
#include <string>
#include <vector>

namespace testsupport {

// While it lives the log is quiet (kept in memory, not printed) and starts
// empty; it puts the log's loudness back when it goes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool has(const std::string& part) const;
  // The lines holding `part`.
  int count(const std::string& part) const;
  void clear();

 private:
  bool wasQuiet_;
};

// Whether some line of the log holds `part` (and `also`, when given, in the same line).
bool logged(const std::string& part, const std::string& also = "");
// How many lines of the log hold `part` (and `also`, when given).
int loggedCount(const std::string& part, const std::string& also = "");

}  // namespace testsupport
