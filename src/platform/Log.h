#pragma once
// The platform log: one line per message on stderr, kept in memory for tests.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, const std::string& message);
inline void logInfo(const std::string& m) { log(LogLevel::Info, m); }
inline void logWarning(const std::string& m) { log(LogLevel::Warning, m); }
inline void logError(const std::string& m) { log(LogLevel::Error, m); }

// Tests read what was logged; a sink sees every line as it is written.
std::vector<std::string> logLines();
void clearLog();
void setLogQuiet(bool quiet);  // keep lines in memory only
bool isLogQuiet();
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);

}  // namespace platform
