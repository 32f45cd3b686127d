/*
 * Works out where the program keeps its data and finds its resources, and offers a file write that
 * reports failure. The folders are settled on first use and cached under one mutex; the setters
 * replace or clear the cached values.
 */
#include "platform/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/Log.h"

#ifndef QUIMBLE_INSTALL_RESOURCES
#define QUIMBLE_INSTALL_RESOURCES "/usr/local/share/quimble/resources"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {
std::mutex g_mutex;
std::string g_dataDir;
std::string g_resourcesOverride;
std::string g_programPath;
std::string g_resolvedResources;

std::string defaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "quimble").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "quimble").string();
  return (fs::temp_directory_path() / "quimble").string();
}
}  // namespace

std::string dataDirectory() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_dataDir.empty()) g_dataDir = defaultDataDirectory();
  std::error_code ec;
  // Runs at every call, so a folder deleted meanwhile is made again. One that already exists is no
  // error.
  fs::create_directories(g_dataDir, ec);
  if (ec) logError("cannot create the data folder " + g_dataDir + ": " + ec.message());
  return g_dataDir;
}

void setDataDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An empty string brings back the default at the next dataDirectory call.
  g_dataDir = dir;
}

void setResourceDirectoryOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resourcesOverride = dir;
  g_resolvedResources.clear();
}

void setProgramPath(const std::string& argv0) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::error_code ec;
  // The link names the running binary whatever the working directory; argv0 is only the fallback.
  fs::path p = fs::canonical("/proc/self/exe", ec);
  g_programPath = ec ? argv0 : p.string();
  g_resolvedResources.clear();
}

std::vector<std::string> resourceSearchPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string> out;
  if (!g_resourcesOverride.empty()) out.push_back(g_resourcesOverride);
  // A program at /opt/game/bin/app looks in /opt/game/bin/resources.
  if (!g_programPath.empty()) out.push_back((fs::path(g_programPath).parent_path() / "resources").string());
  out.push_back(QUIMBLE_INSTALL_RESOURCES);
  return out;
}

std::string resourceDirectory() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_resolvedResources.empty()) return g_resolvedResources;
  }
  // Called with the lock released, because it takes the same non-recursive mutex.
  auto path = resourceSearchPath();
  std::string found;
  for (const auto& d : path) {
    std::error_code ec;
    if (fs::is_directory(d, ec)) {
      found = d;
      break;
    }
  }
  if (found.empty()) {
    std::string all;
    for (const auto& d : path) all += (all.empty() ? "" : ", ") + d;
    logError("no resource folder found; searched " + all);
    // The list always holds at least the install folder, so front() is valid. This fallback is
    // cached too, until a setter clears it.
    found = path.front();
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resolvedResources = found;
  return found;
}

bool writeFileChecked(const std::string& path, const void* data, size_t size, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const auto* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    // A signal arrived before anything was written; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    // write may take only part: of 100 bytes with 60 written, the next round sends the last 40.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts.
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace platform
