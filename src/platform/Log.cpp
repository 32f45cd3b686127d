/*
 * Prints each message to stderr unless quiet, keeps the recent ones in memory and then hands the
 * message to an optional sink. One mutex guards all of this state.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
bool g_quiet = false;
std::function<void(LogLevel, const std::string&)> g_sink;
constexpr size_t kMaxKept = 5000;  // bounded so a chatty run never grows without end

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void log(LogLevel level, const std::string& message) {
  std::function<void(LogLevel, const std::string&)> sink;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // At 5000 lines the oldest 2500 go at once, so the cost of shifting the vector falls on one
    // call in 2500.
    if (g_lines.size() >= kMaxKept) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxKept / 2);
    g_lines.push_back(message);
    if (!g_quiet) std::fprintf(stderr, "quimble %s: %s\n", levelName(level), message.c_str());
    // Copied so that the sink runs after the lock is released; it may then call these functions
    // without deadlocking.
    sink = g_sink;
  }
  if (sink) sink(level, message);
}

std::vector<std::string> logLines() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_lines;
}

void clearLog() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lines.clear();
}

void setLogQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_quiet = quiet;
}

bool isLogQuiet() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_quiet;
}

void setLogSink(std::function<void(LogLevel, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace platform
