/*
 * Reads a whole file through one template shared by the string and byte-vector overloads. The
 * limit is checked twice: against the size the system reports before anything is read, and against
 * the running total for each chunk. The outcome comes back as a status with the explanation in
 * `why`; nothing is logged here.
 */
#include "platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

template <typename Buffer>
BoundedFile::Status readInto(const std::string& path, size_t limit, Buffer& out, std::string& why) {
  out.clear();
  why.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, since building the message may allocate and change errno.
    const int e = errno;
    why = path + (e == ENOENT ? " does not exist" : " cannot be opened: " + std::string(std::strerror(e)));
    return e == ENOENT ? BoundedFile::Status::Missing : BoundedFile::Status::Unreadable;
  }
  // Refusals after the open leave through here, so the descriptor is closed and no partial data
  // stays in `out`. The errno text is an argument, built before close() can overwrite it.
  auto fail = [&](BoundedFile::Status status, const std::string& text) {
    ::close(fd);
    out.clear();
    out.shrink_to_fit();
    why = path + text;
    return status;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return fail(BoundedFile::Status::Unreadable, " cannot be read: " + std::string(std::strerror(errno)));
  if (S_ISDIR(st.st_mode)) return fail(BoundedFile::Status::NotAFile, " is a folder, not a file");
  const std::string tooLarge = " is larger than the " + BoundedFile::describeLimit(limit) + " such a file may have";
  if (S_ISREG(st.st_mode)) {
    if (static_cast<uint64_t>(st.st_size) > limit) return fail(BoundedFile::Status::TooLarge, tooLarge);
    out.reserve(static_cast<size_t>(st.st_size));
  }
  // Devices, pipes and a file that grows while it is read end at the bound too.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(BoundedFile::Status::Unreadable, " cannot be read: " + std::string(std::strerror(errno)));
    }
    if (n == 0) break;
    // Checked before the append, so `out` never exceeds the limit; exactly `limit` bytes still
    // pass. With a limit of 100000, one full chunk (65536) is kept and a second (131072) is
    // refused.
    if (out.size() + static_cast<size_t>(n) > limit) return fail(BoundedFile::Status::TooLarge, tooLarge);
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return BoundedFile::Status::Ok;
}

}  // namespace

BoundedFile::Status BoundedFile::read(const std::string& path, size_t limit, std::string& out, std::string& why) {
  return readInto(path, limit, out, why);
}

BoundedFile::Status BoundedFile::read(const std::string& path, size_t limit, std::vector<uint8_t>& out,
                                      std::string& why) {
  return readInto(path, limit, out, why);
}

std::string BoundedFile::describeLimit(size_t limit) {
  // Only whole units are shortened: 1572864 gives "1536 KB" and 1500 gives "1500 bytes".
  if (limit >= (1u << 20) && limit % (1u << 20) == 0) return std::to_string(limit >> 20) + " MB";
  if (limit >= 1024 && limit % 1024 == 0) return std::to_string(limit >> 10) + " KB";
  return std::to_string(limit) + " bytes";
}

}  // namespace platform
