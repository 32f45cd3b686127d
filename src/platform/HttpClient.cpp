/*
 * Runs GET requests on a worker thread through a libcurl loaded at run time. get() records a
 * request in the registry, queues it in incoming_ and starts or wakes the worker; serve() drives
 * the transfers, and deliver() posts each result to the main thread, where a last check keeps a
 * cancelled request silent. mutex_ guards the queue and the worker's state, while the registry has
 * its own mutex because posted tasks share it.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <vector>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/SharedLibrary.h"

namespace platform {
namespace {
// The calls below find these pointers, named as curl's functions, before the
// global declarations. A worker holds curl with holdCurl() before its first
// call, and makes none when that fails, until it lets go with releaseCurl();
// the last one to let go unloads it.
#define QUIMBLE_CURL_FUNCTIONS(X) \
  X(curl_global_init)             \
  X(curl_global_cleanup)          \
  X(curl_multi_init)              \
  X(curl_multi_wakeup)            \
  X(curl_multi_cleanup)           \
  X(curl_multi_add_handle)        \
  X(curl_multi_remove_handle)     \
  X(curl_multi_perform)           \
  X(curl_multi_info_read)         \
  X(curl_multi_poll)              \
  X(curl_multi_strerror)          \
  X(curl_easy_init)               \
  X(curl_easy_setopt)             \
  X(curl_easy_getinfo)            \
  X(curl_easy_cleanup)            \
  X(curl_easy_strerror)

// decltype only takes the type from curl's header and does not refer to the function itself, so
// these pointers need no curl at link time.
#define QUIMBLE_DECLARE(fn) decltype(&::fn) fn = nullptr;
QUIMBLE_CURL_FUNCTIONS(QUIMBLE_DECLARE)
#undef QUIMBLE_DECLARE

std::mutex g_curlMutex;
int g_curlHolders = 0;  // workers holding curl (under g_curlMutex)

SharedLibrary& curlLibrary() {
  static SharedLibrary lib;
  return lib;
}

void forgetCurl() {
#define QUIMBLE_FORGET(fn) fn = nullptr;
  QUIMBLE_CURL_FUNCTIONS(QUIMBLE_FORGET)
#undef QUIMBLE_FORGET
  curlLibrary().close();
}

bool loadCurl(std::string& why) {
  SharedLibrary& lib = curlLibrary();
  if (!lib.open({"libcurl.so.4", "libcurl-gnutls.so.4"})) {
    why = lib.error();
    return false;
  }
  bool all = true;
#define QUIMBLE_BIND(fn) all = all && lib.bind(fn, #fn);
  QUIMBLE_CURL_FUNCTIONS(QUIMBLE_BIND)
#undef QUIMBLE_BIND
  if (!all) {
    why = lib.error();
    forgetCurl();
    return false;
  }
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    why = "curl cannot start";
    forgetCurl();
    return false;
  }
  return true;
}

// Only the first holder loads the library; a failed load leaves the count at 0, so a later call
// tries again. The mutex stays locked during the load, so a second worker waits until the pointers
// are set.
bool holdCurl(std::string& why) {
  std::lock_guard<std::mutex> lock(g_curlMutex);
  if (g_curlHolders == 0 && !loadCurl(why)) return false;
  ++g_curlHolders;
  return true;
}

// The worker has cleaned up every handle it made.
void releaseCurl() {
  std::lock_guard<std::mutex> lock(g_curlMutex);
  if (--g_curlHolders > 0) return;
  curl_global_cleanup();
  forgetCurl();
}
}  // namespace

// Shared by the client and its posted tasks, so a task can still lock it after the client is gone.
// An entry leaves by cancel() or by the posted task, whichever comes first.
struct HttpClient::Registry {
  std::mutex mutex;
  std::map<uint64_t, std::shared_ptr<Request>> active;
};

// Curl is given raw pointers to the request and its error buffer, so the object must stay alive
// until its easy handle is cleaned up; the worker's running list holds the reference that ensures
// this.
struct HttpClient::Request {
  uint64_t id = 0;
  std::string url;
  double timeout = 0;
  Completion completion;
  std::atomic<bool> cancelled{false};
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {

std::mutex g_posterMutex;
std::function<void(std::function<void()>)> g_poster;

// The poster is copied under the lock and called outside it, so it may itself call setPoster()
// without deadlock.
void postToMain(std::function<void()> task) {
  std::function<void(std::function<void()>)> poster;
  {
    std::lock_guard<std::mutex> lock(g_posterMutex);
    poster = g_poster;
  }
  if (poster) poster(std::move(task));
  else MainQueue::post(std::move(task));
}

bool isWebUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient(double idleUnloadSeconds)
    : registry_(std::make_shared<Registry>()), idleUnloadSeconds_(std::max(0.0, idleUnloadSeconds)) {}

// stop_ is set before the wake-up, so a worker roused by it sees the flag. The join keeps the
// members alive until the worker has finished using them.
HttpClient::~HttpClient() {
  stop_ = true;
  wake();
  std::lock_guard<std::mutex> lock(threadMutex_);
  if (worker_.joinable()) worker_.join();
}

void HttpClient::wake() {
  // Before a worker has curl running there is nothing to wake: it looks at
  // the waiting requests before it first waits. The lock keeps the handle
  // from being cleaned up under the call.
  std::lock_guard<std::mutex> lock(mutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::setPoster(std::function<void(std::function<void()>)> poster) {
  std::lock_guard<std::mutex> lock(g_posterMutex);
  g_poster = std::move(poster);
}

std::string HttpClient::escapeQueryValue(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  // unsigned char keeps the table index in range for bytes above 127: C3 A9 becomes %C3%A9, and a
  // space becomes %20.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

uint64_t HttpClient::get(const std::string& url, double timeoutSeconds, Completion completion) {
  auto r = std::make_shared<Request>();
  r->id = nextId_++;
  r->url = url;
  // NaN also fails the test and gets the default. The cap of one day keeps the later conversion to
  // milliseconds well inside a long.
  r->timeout = timeoutSeconds > 0 ? std::min(timeoutSeconds, 86400.0) : kDefaultTimeoutSeconds;
  r->completion = std::move(completion);
  {
    // Registered before the worker can see it; otherwise a quick completion could try to erase the
    // entry before it was added, and it would then stay for good.
    std::lock_guard<std::mutex> lock(registry_->mutex);
    registry_->active[r->id] = r;
  }
  std::string refused = isWebUrl(url) ? "" : "only http and https addresses are fetched";
  bool start = false;
  if (refused.empty()) {
    // Queueing and reading workerRunning_ under one lock pairs with the worker's idle check:
    // either the worker finds this request in the queue, or it has already cleared the flag and a
    // new worker is started here.
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_.empty()) {
      incoming_.push_back(r);
      start = !workerRunning_;
      workerRunning_ = true;
    } else {
      refused = unavailable_;
    }
  }
  if (!refused.empty()) {
    HttpResponse bad;
    bad.error = refused;
    deliver(r, std::move(bad));  // still asynchronous: the caller never sees its completion run inside get()
    return r->id;
  }
  if (start) {
    // Moving worker_ into the lambda leaves it empty; assigning over a joinable thread would end
    // the program.
    std::lock_guard<std::mutex> lock(threadMutex_);
    // A worker that went idle may still be cleaning up: the new one waits
    // for it, so one client never runs two.
    worker_ = std::thread([this, previous = std::move(worker_)]() mutable {
      if (previous.joinable()) previous.join();
      run();
    });
  } else {
    wake();
  }
  return r->id;
}

void HttpClient::cancel(uint64_t id) {
  {
    std::lock_guard<std::mutex> lock(registry_->mutex);
    auto it = registry_->active.find(id);
    if (it == registry_->active.end()) return;
    // Set under the same lock the posted task checks it under, so a completion not yet past that
    // check will not run.
    it->second->cancelled = true;
    registry_->active.erase(it);
  }
  wake();
}

void HttpClient::refuseAll(const std::string& why) {
  logError("HTTP: " + why + "; requests will fail");
  std::deque<std::shared_ptr<Request>> waiting;
  {
    // The reason is set and the queue emptied in one step, so no request can slip in after the
    // sweep and wait forever. unavailable_ is not cleared again, so this client refuses every
    // later request.
    std::lock_guard<std::mutex> lock(mutex_);
    unavailable_ = why;
    waiting.swap(incoming_);
  }
  for (auto& r : waiting) {
    HttpResponse bad;
    bad.error = why;
    deliver(r, std::move(bad));
  }
}

void HttpClient::deliver(const std::shared_ptr<Request>& r, HttpResponse response) {
  postToMain([r, response = std::move(response), registry = registry_] {
    {
      std::lock_guard<std::mutex> lock(registry->mutex);
      if (r->cancelled) return;
      registry->active.erase(r->id);
    }
    // Called with the lock released, so the completion may call get() or cancel() without
    // deadlock.
    if (r->completion) r->completion(response);
  });
}

void HttpClient::run() {
  std::string why;
  if (!holdCurl(why)) {
    refuseAll("curl cannot be loaded (" + why + ")");
    return;
  }
  serve();
  releaseCurl();
}

void HttpClient::serve() {
  CURLM* multi = curl_multi_init();
  if (!multi) {
    refuseAll("cannot start the transfer engine");
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    multi_ = multi;
  }
  std::vector<std::shared_ptr<Request>> running;
  curl_write_callback onBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    if (r->body.size() + n > kMaxBodyBytes) {
      r->tooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    r->body.append(data, n);
    return n;
  };

  auto finish = [&](CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [easy](const std::shared_ptr<Request>& r) { return r->easy == easy; }),
                  running.end());
  };

  using Clock = std::chrono::steady_clock;
  const auto idleLimit = std::chrono::duration<double>(idleUnloadSeconds_);
  // Bounds how late the idle check can run: 2 s of idle time gives a poll of 1000 ms, 0.25 s gives
  // 250 ms, and 0 gives 1 ms.
  const int pollMs = static_cast<int>(std::clamp(idleUnloadSeconds_ * 1000.0, 1.0, 1000.0));
  auto busyAt = Clock::now();
  while (!stop_) {
    std::deque<std::shared_ptr<Request>> fresh;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fresh.swap(incoming_);
      if (fresh.empty() && running.empty() && Clock::now() - busyAt >= idleLimit) {
        // Quiet long enough: the next request starts a new worker.
        workerRunning_ = false;
        break;
      }
    }
    for (auto& r : fresh) {
      if (r->cancelled) continue;
      CURL* e = curl_easy_init();
      if (!e) {
        HttpResponse bad;
        bad.error = "cannot create a transfer";
        deliver(r, std::move(bad));
        continue;
      }
      r->easy = e;
      curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
      // Curl does not read 0 as an immediate time-out, hence the floor of 1 ms below. A 60 s
      // request gets 60000 ms in total and 10000 to connect; a 3 s one gets 3000 for both.
      auto totalMs = static_cast<long>(r->timeout * 1000.0);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, totalMs));
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::min(totalMs, 10000L)));
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      // Loopback never goes through a proxy (tests and the default hosts);
      // other hosts still honour the user's proxy settings.
      curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
      curl_easy_setopt(e, CURLOPT_USERAGENT, "quimble/1.0");
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errbuf);
      curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
      CURLMcode added = curl_multi_add_handle(multi, e);
      if (added != CURLM_OK) {
        HttpResponse bad;
        bad.error = curl_multi_strerror(added);
        curl_easy_cleanup(e);
        deliver(r, std::move(bad));
        continue;
      }
      running.push_back(r);
    }

    // Cancelled transfers stop at once and report nothing.
    std::vector<CURL*> dropped;
    // Collected first because finish() erases from running, which would break this loop.
    for (auto& r : running)
      if (r->cancelled) dropped.push_back(r->easy);
    for (CURL* e : dropped) finish(e);

    if (!running.empty()) busyAt = Clock::now();
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* e = msg->easy_handle;
      Request* raw = nullptr;
      curl_easy_getinfo(e, CURLINFO_PRIVATE, &raw);
      auto it = std::find_if(running.begin(), running.end(),
                             [raw](const std::shared_ptr<Request>& r) { return r.get() == raw; });
      if (it == running.end()) {
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
        continue;
      }
      // A copy, because finish() drops the reference in running. The result code and status are
      // also read before finish(), since removing the handle invalidates msg.
      std::shared_ptr<Request> r = *it;
      HttpResponse response;
      CURLcode rc = msg->data.result;
      // CURLE_OK means only that an answer arrived: a 404 comes through here with its status and
      // body and an empty error.
      if (rc == CURLE_OK) {
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(r->body);
      } else {
        response.error = r->tooLarge ? "the answer is too large" : curl_easy_strerror(rc);
        if (!r->tooLarge && r->errbuf[0]) response.error += std::string(": ") + r->errbuf;
      }
      finish(e);
      deliver(r, std::move(response));
    }
    // Sleeps until a socket is ready, wake() is called or pollMs runs out. A wake-up sent before
    // the poll begins makes it return at once, so a request queued since the swap above is not
    // left waiting.
    curl_multi_poll(multi, nullptr, 0, pollMs, nullptr);
  }

  // Shutting down: whatever still runs is dropped without a completion.
  while (!running.empty()) finish(running.front()->easy);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    multi_ = nullptr;
  }
  curl_multi_cleanup(multi);
}

}  // namespace platform
