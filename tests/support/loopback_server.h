/*
 * Answers HTTP requests from one background thread so that a test can see what a client asked for.
 * The constructor takes a port and starts the thread; serve() then handles one connection at a
 * time: it reads the request head, stores its first line and sends what the callback returns. The
 * test thread reads the stored lines under a mutex, and the destructor wakes the thread through a
 * pipe and joins it before closing the descriptors.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests that check what the game asks
// of a web server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// `answer` maps the request line to the bytes sent back; an empty answer
// keeps the connection open, silent.
class TestServer {
 public:
  explicit TestServer(std::function<std::string(const std::string&)> answer) : answer_(std::move(answer)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which getsockname() reads back for url().
    a.sin_port = 0;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 16) != 0) std::abort();
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { serve(); });
  }
  ~TestServer() {
    char c = 'q';
    (void)!write(stop_[1], &c, 1);
    thread_.join();
    for (int fd : held_) close(fd);
    close(listen_);
    close(stop_[0]);
    close(stop_[1]);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> requestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  // Runs until the pipe becomes readable. A request body is not waited for: reading ends at the
  // blank line after the headers.
  void serve() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      int c = accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      timeval tv{2, 0};
      setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      std::string request;
      char buf[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      std::string line = request.substr(0, request.find("\r\n"));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
      }
      std::string reply = answer_(line);
      if (reply.empty()) {
        // Kept so that the destructor can close it after the join; before then only this thread
        // touches the list.
        held_.push_back(c);
        continue;
      }
      (void)!send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(c);
    }
  }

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
inline std::string reply(int status, const std::string& reason, const std::string& body, const std::string& extra = "") {
  // For the body "hi" the head says Content-Length: 2. Text in extra must be whole header lines,
  // each with its own line end, because the blank line follows it directly.
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}
