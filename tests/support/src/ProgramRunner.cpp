/*
 * Starts a program as a child process and collects its output and its exit status or ending
 * signal. The environment overrides and the data folder set beforehand are turned into argument
 * and environment arrays on each run(), which then spawns, drains both pipes and waits, in that
 * order. A failure to create the pipes or to spawn comes back as a ProgramRun with the reason in
 * err.
 */
#include "testsupport/ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace testsupport {

ProgramRunner::ProgramRunner() : ProgramRunner(QUIMBLE_BINARY) {
  setEnv("SDL_VIDEODRIVER", "offscreen");
  setEnv("ALSOFT_DRIVERS", "null");
  setEnv("MESA_SHADER_CACHE_DISABLE", "true");
  setDataFolder("data");
}

ProgramRunner::ProgramRunner(std::string program) : program_(std::move(program)), folder_("quimble-run") {}

void ProgramRunner::setEnv(const std::string& name, const std::string& value) {
  for (auto& e : env_)
    if (e.first == name) {
      e.second = value;
      return;
    }
  env_.emplace_back(name, value);
}

void ProgramRunner::setDataFolder(const std::string& name) {
  dataFolder_ = name;
  if (!name.empty()) std::filesystem::create_directories(folder_.file(name));
}

// Splits at white space with no quoting: the text a "b c" gives three pieces. Arguments with
// spaces need the vector form of run().
std::vector<std::string> splitArgs(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string piece; in >> piece;) out.push_back(piece);
  return out;
}

ProgramRun ProgramRunner::run(const std::string& args) const { return run(splitArgs(args)); }

namespace {

// Reads both pipes to their ends together, so a child that fills one while
// we wait on the other cannot stall.
void drain(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buf[8192];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll() ignores a negative descriptor, so a finished pipe is left out while the other
        // goes on.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProgramRun ProgramRunner::run(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{program_};
  if (!dataFolder_.empty()) {
    argv.push_back("--data-dir");
    argv.push_back(folder_.file(dataFolder_));
  }
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers borrow from argv, so argv must not grow after this and must outlive the spawn.
  std::vector<char*> argp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);

  std::vector<std::string> envs;
  // Inherited entries that setEnv() replaces are left out, so the child gets each such name once.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& o : env_) overridden |= o.first == name;
    if (!overridden) envs.push_back(entry);
  }
  for (const auto& o : env_) envs.push_back(o.first + "=" + o.second);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProgramRun r;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    r.err = std::string("no pipe: ") + std::strerror(errno);
    return r;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    r.err = std::string("no pipe: ") + std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return r;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The pipe ends are close-on-exec but the copies made by dup2 are not, so the child keeps just
  // its descriptors 1 and 2.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Without these closes the parent would hold a write end itself and drain() would never see the
  // end.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    // posix_spawn() returns the error number itself, so errno is not consulted.
    r.err = "cannot start " + program_ + ": " + std::strerror(spawned);
    return r;
  }
  // Before waitpid(): a child blocked on a full pipe would never exit.
  drain(outPipe[0], errPipe[0], r.out, r.err);
  close(outPipe[0]);
  close(errPipe[0]);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  return r;
}

}  // namespace testsupport
