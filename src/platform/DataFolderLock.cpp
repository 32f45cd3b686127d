#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
int g_fd = -1;
}  // namespace

// The folder itself is locked, not a file in it: a read-only folder can be
// locked too, and nothing is left behind when the game ends.
DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& why) {
  release();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    why = std::strerror(err);
    return err == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
  }
  g_fd = fd;
  return Result::Held;
}

void DataFolderLock::release() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

}  // namespace platform
