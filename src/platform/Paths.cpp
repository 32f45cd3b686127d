/*
 * Settles where the game keeps its progress and where it finds its resources, and writes files so
 * that a failed step is reported. The data and resource folders are worked out when first asked
 * for and kept in file-level strings, which the setters replace or clear so that the next question
 * is answered afresh. Public functions that touch these strings take g_mutex themselves; the
 * helpers in the unnamed namespace leave locking to them. Both checked writers share one write
 * loop and differ in how they open the file.
 */
#include "platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
// Guards the strings below. It is not recursive, so a function holding it must not call another
// that locks it, such as resourceSearchPath().
std::mutex g_mutex;
std::string g_dataDir;
std::string g_resourcesOverride;
std::string g_programPath;
std::string g_resolvedResources;

std::string g_dataDirNote;
std::string g_noDataDirReason;
std::string g_createFailed;  // the folder whose making failed, logged once

// The home of the user running the game: $HOME, else the password database.
std::string homeDirectory(bool& fromPasswd) {
  fromPasswd = false;
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // The fields of pw point into buf, so buf must live until the home is copied into the returned
  // string. An entry too big for it counts as no home.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return {};
  fromPasswd = true;
  return found->pw_dir;
}

// The parents as the user's umask makes them, the folder itself private.
void makeDataDirectory(const std::string& dir) {
  std::error_code ec;
  const fs::path p(dir);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // A folder that already exists keeps its mode; 0700 is only for one made here. dataDirectory()
  // comes here on each call, so g_createFailed keeps a lasting failure from filling the log.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST && g_createFailed != dir) {
    g_createFailed = dir;
    logError("cannot create the data folder " + dir + ": " + std::strerror(errno));
  }
}
// Writes all of `data` to `fd` (which it closes), checking every step through the close.
bool writeWhole(int fd, const void* data, size_t size, std::string& why) {
  // errno still holds the reason of the caller's failed open, so nothing that may change it can
  // come between.
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const auto* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    // A write may take only a part: with 100 bytes left and n at 60, the next turn starts 60 bytes
    // on with 40 left.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at the close.
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}
}  // namespace

std::string defaultDataDirectory(std::string& note, std::string& whyNone) {
  note.clear();
  whyNone.clear();
  // A relative XDG_DATA_HOME is to be ignored; it would land wherever the game was started.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return (fs::path(xdg) / "quimble").string();
  bool fromPasswd = false;
  const std::string home = homeDirectory(fromPasswd);
  if (home.empty()) {
    whyNone = "HOME is unset and the password database has no home for user " + std::to_string(::geteuid());
    return {};
  }
  std::string dir = (fs::path(home) / ".local" / "share" / "quimble").string();
  if (fromPasswd)
    note = "HOME is unset; progress is kept in " + dir + ", under the home " + home + " from the password database";
  return dir;
}

std::string dataDirectory() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // With no home to be found g_dataDir stays empty, so the next call looks again.
  if (g_dataDir.empty()) g_dataDir = defaultDataDirectory(g_dataDirNote, g_noDataDirReason);
  if (!g_dataDir.empty()) makeDataDirectory(g_dataDir);
  return g_dataDir;
}

void setDataDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_dataDir = dir;
  g_dataDirNote.clear();
  g_noDataDirReason.clear();
}

std::string dataDirectoryNote() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_dataDirNote;
}

std::string noDataDirectoryReason() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_noDataDirReason;
}

bool isPrivateFolder(const std::string& dir, std::string& why) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = "it is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    why = "it belongs to user " + std::to_string(st.st_uid) + ", not to user " + std::to_string(::geteuid()) +
          " running the game";
    return false;
  }
  // Mode 0770 passes when the folder's group is the effective group of the process; 0777 fails
  // whatever the group.
  if ((st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid())) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    why = std::string("other users can write it (mode ") + mode + ")";
    return false;
  }
  return true;
}

void setResourceDirectoryOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resourcesOverride = dir;
  g_resolvedResources.clear();
}

void setProgramPath(const std::string& argv0) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::error_code ec;
  // The kernel's link names the running program even when argv0 is a bare name found through PATH.
  fs::path p = fs::canonical("/proc/self/exe", ec);
  g_programPath = ec ? argv0 : p.string();
  g_resolvedResources.clear();
}

std::vector<std::string> resourceSearchPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string> out;
  if (!g_resourcesOverride.empty()) out.push_back(g_resourcesOverride);
  if (!g_programPath.empty()) out.push_back((fs::path(g_programPath).parent_path() / "resources").string());
  out.push_back(QUIMBLE_INSTALL_RESOURCES);
  return out;
}

std::string resourceDirectory() {
  {
    // The lock is let go before the search because resourceSearchPath() takes it too.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_resolvedResources.empty()) return g_resolvedResources;
  }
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
    // The install folder is in every search path, so front() exists. This fallback is remembered
    // like a real find: later calls return it without searching or logging until a setter clears
    // it.
    found = path.front();
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resolvedResources = found;
  return found;
}

int openForWriting(const std::string& path, int flags, mode_t mode) {
  // O_NOFOLLOW concerns the last part of the path: a link there fails with ELOOP. The mode matters
  // only when flags holds O_CREAT.
  return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, mode);
}

bool writeFileChecked(const std::string& path, const void* data, size_t size, std::string& why) {
  return writeWhole(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), data, size, why);
}

bool writeDataFileChecked(const std::string& path, const void* data, size_t size, std::string& why) {
  return writeWhole(openForWriting(path, O_CREAT | O_TRUNC), data, size, why);
}

}  // namespace platform
