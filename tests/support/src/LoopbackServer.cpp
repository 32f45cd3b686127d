/*
 * Serves canned HTTP answers to a client under test, one connection after another on a thread of
 * its own. That thread and the test share the recorded request lines, guarded by a mutex; the
 * callback runs on the server thread, and a byte in a pipe ends the loop.
 */
#include "testsupport/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

TestServer::TestServer(std::function<std::string(const std::string&)> answer) : answer_(std::move(answer)) {
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 16) != 0) std::abort();
  socklen_t len = sizeof a;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  if (pipe(stop_) != 0) std::abort();
  // Started last, because serve() uses the listening socket and the pipe at once.
  thread_ = std::thread([this] { serve(); });
}

TestServer::~TestServer() {
  char c = 'q';
  (void)!write(stop_[1], &c, 1);
  // Joined before the closes below, so serve() cannot poll or accept on a descriptor that is gone.
  thread_.join();
  for (int fd : held_) close(fd);
  close(listen_);
  close(stop_[0]);
  close(stop_[1]);
}

std::vector<std::string> TestServer::requestLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

void TestServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int c = accept(listen_, nullptr, nullptr);
    if (c < 0) continue;
    timeval tv{2, 0};
    // A client that sends nothing for two seconds ends the read, and what came so far is used.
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
    // Called without the lock, so the callback may itself call requestLines() and find this line
    // there.
    std::string answer = answer_(line);
    if (answer.empty()) {
      held_.push_back(c);
      continue;
    }
    (void)!send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(c);
  }
}

std::string reply(int status, const std::string& reason, const std::string& body, const std::string& extra) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

}  // namespace testsupport
