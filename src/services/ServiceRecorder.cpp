/*
 * Gives each reported call a number, keeps it in a bounded in-memory list and writes it out as a
 * line of JSON. record() does the first two under the recorder's mutex, then hands the line to
 * appendLine(), which has a file mutex of its own. The readers return copies made under the first
 * mutex, so a result stays valid while other threads go on recording.
 */
#include "services/ServiceRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace services {
namespace {
constexpr size_t kMaxKept = 4000;  // a long session makes many calls
}

ServiceRecorder& ServiceRecorder::shared() {
  static ServiceRecorder r;
  return r;
}

std::string ServiceRecorder::dumpLine(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ServiceRecorder::appendLine(const std::string& fileName, const nlohmann::json& j) {
  static std::mutex fileMutex;
  static std::set<std::string> failed;
  std::string path = (std::filesystem::path(platform::dataDirectory()) / fileName).string();
  std::string line = dumpLine(j) + "\n";
  std::lock_guard<std::mutex> lock(fileMutex);
  // Never appended through a link planted in the folder.
  const int fd = platform::openForWriting(path, O_CREAT | O_APPEND);
  FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  // fdopen() takes over the descriptor only when it succeeds; after a failure it is still ours to
  // close.
  if (fd >= 0 && !f) ::close(fd);
  bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
  // fwrite() may only fill the buffer, so a full disk can show up first when fclose() flushes it.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && failed.insert(path).second) platform::logError("services: cannot write " + path);
}

void ServiceRecorder::record(const std::string& service, const std::string& call, nlohmann::json args) {
  ServiceCall c;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    c.seq = ++seq_;
    c.service = service;
    c.call = call;
    c.args = std::move(args);
    // The oldest half goes in one step: call 4001 finds 4000 entries, drops 2000 and leaves 2001,
    // the first of them with seq 2001.
    if (calls_.size() >= kMaxKept) calls_.erase(calls_.begin(), calls_.begin() + kMaxKept / 2);
    calls_.push_back(c);
  }
  nlohmann::json line = {{"seq", c.seq},
                         {"time", platform::Clock::shared().wallSeconds()},
                         {"service", c.service},
                         {"call", c.call},
                         {"args", c.args}};
  // Written after the mutex is released, so a slow disk holds up no reader; lines from two threads
  // can therefore land out of seq order.
  appendLine("services.jsonl", line);
}

std::vector<ServiceCall> ServiceRecorder::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {calls_.begin(), calls_.end()};
}

std::vector<ServiceCall> ServiceRecorder::calls(const std::string& service) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ServiceCall> out;
  for (const auto& c : calls_)
    if (c.service == service) out.push_back(c);
  return out;
}

std::vector<std::string> ServiceRecorder::callNames(const std::string& service) const {
  std::vector<std::string> out;
  // calls() takes the mutex itself; locking it here as well would deadlock, as std::mutex is not
  // recursive.
  for (const auto& c : calls(service)) out.push_back(c.call);
  return out;
}

// Numbering starts again at 1 but the file is left alone, so a seq can occur in it twice.
void ServiceRecorder::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  seq_ = 0;
}

}  // namespace services
