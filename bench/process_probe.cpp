/*
 * Spawns a program with posix_spawn, drains its stderr through a pipe when a mark is wanted, then
 * reaps it with wait4, which also yields its resource usage. The order matters: the parent closes
 * its own write end before reading, and reads to the end before waiting. Each early return leaves
 * `ok` false.
 */
#include "process_probe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

ProcessRun runProcess(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                      const std::string& mark) {
  ProcessRun out;
  // One value per name: an entry of `env` replaces the inherited one instead of standing beside
  // it.
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
  // These hold raw pointers into `envStrings` and `argCopy`, which must stay unchanged until the
  // spawn. Both arrays end with a null, as posix_spawn requires.
  std::vector<char*> envp, args;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);

  int logPipe[2] = {-1, -1};
  if (!mark.empty() && pipe2(logPipe, O_CLOEXEC) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The children's logs would drown the table.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The copy on descriptor 2 survives the exec, while the O_CLOEXEC originals close there.
  if (logPipe[1] >= 0) posix_spawn_file_actions_adddup2(&actions, logPipe[1], 2);
  else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With this end still open, the read loop would never see the end of the pipe.
  if (logPipe[1] >= 0) close(logPipe[1]);
  if (rc != 0) {
    std::fprintf(stderr, "bench: cannot start %s: %s\n", args[0], std::strerror(rc));
    if (logPipe[0] >= 0) close(logPipe[0]);
    return out;
  }
  if (logPipe[0] >= 0) {
    // Read to the end, so the child never blocks on a full pipe.
    std::string pending;
    char buf[4096];
    ssize_t n;
    while ((n = read(logPipe[0], buf, sizeof buf)) > 0) {
      if (out.markSeconds >= 0) continue;
      pending.append(buf, static_cast<size_t>(n));
      // A mark may be split between two reads, so its length in bytes is kept: for "abcd", "xxxab"
      // shrinks to "xxab", and a following "cd" completes it.
      if (pending.find(mark) != std::string::npos)
        out.markSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      else if (pending.size() > mark.size()) pending.erase(0, pending.size() - mark.size());
    }
    close(logPipe[0]);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2.0.
  out.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}
