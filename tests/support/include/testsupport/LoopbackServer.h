#pragma once
// A tiny HTTP server on 127.0.0.1 for tests that check what the game asks
// of a web server.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// `answer` maps the request line to the bytes sent back; an empty answer
// keeps the connection open, silent.
class TestServer {
 public:
  explicit TestServer(std::function<std::string(const std::string&)> answer);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> requestLines();

 private:
  void serve();

  std::function<std::string(const std::string&)> answer_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<int> held_;
};

// A whole HTTP/1.1 answer with its body.
std::string reply(int status, const std::string& reason, const std::string& body, const std::string& extra = "");

}  // namespace testsupport
