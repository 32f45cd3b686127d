#pragma once
// Plain HTTP GET requests (prize thresholds, install report) run on one
// worker thread with libcurl, which that thread opens on the first request
// (start-up does not load it); the main thread never waits. Each completion
// runs on the main thread, through the main queue. The game asks only now
// and then (launch, activation), so once nothing has been asked for a while
// the worker ends and unloads curl and its TLS and protocol libraries, some
// megabytes that a long run would otherwise carry; the next request loads
// them again.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

struct HttpResponse {
  long status = 0;  // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;  // why no answer came (refused, timed out, bad URL); empty otherwise
  bool ok() const { return error.empty() && status >= 200 && status <= 299; }
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;
  static constexpr double kDefaultTimeoutSeconds = 60.0;  // the phone's default request time-out
  static constexpr long kMaxRedirects = 5;
  static constexpr size_t kMaxBodyBytes = 8u << 20;  // far above any answer the game reads
  static constexpr double kIdleUnloadSeconds = 2.0;  // quiet time after which curl is unloaded

  static HttpClient& shared();
  explicit HttpClient(double idleUnloadSeconds = kIdleUnloadSeconds);
  ~HttpClient();  // drops what is still running; those completions never run
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request and returns at once with its id. Only http and https
  // are fetched; any other URL completes with an error. `timeoutSeconds`
  // bounds the whole request (<= 0: the default); connecting gets at most 10 s.
  uint64_t get(const std::string& url, double timeoutSeconds, Completion completion);
  // A cancelled request calls no completion, even one already on its way.
  void cancel(uint64_t id);

  // Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
  static std::string escapeQueryValue(const std::string& value);

  // Where completions are handed to the main thread (MainQueue::post unless
  // replaced; nullptr restores it).
  static void setPoster(std::function<void(std::function<void()>)> poster);

 private:
  struct Request;
  struct Registry;  // requests started and not yet completed or cancelled; outlives the client in posted tasks
  void run();
  // The worker's loop over loaded curl; returns when told to stop or when it
  // has idled long enough, having cleaned up every transfer.
  void serve();
  void deliver(const std::shared_ptr<Request>& r, HttpResponse response);
  void wake();
  // The worker's answer when curl cannot be loaded: fails what waits.
  void refuseAll(const std::string& why);

  std::mutex mutex_;
  std::deque<std::shared_ptr<Request>> incoming_;
  std::shared_ptr<Registry> registry_;
  std::atomic<uint64_t> nextId_{1};
  std::atomic<bool> stop_{false};
  std::string unavailable_;     // why no request can run (under mutex_); empty while HTTP works
  void* multi_ = nullptr;       // CURLM* while the worker has curl loaded (under mutex_)
  bool workerRunning_ = false;  // a worker takes what arrives (under mutex_)
  const double idleUnloadSeconds_;
  std::mutex threadMutex_;  // guards worker_
  std::thread worker_;
};

}  // namespace platform
