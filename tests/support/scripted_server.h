// A scripted HTTP server on loopback for the tests of what goes over the network.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Listens on an ephemeral loopback port and answers each connection with the scripted
// response; an empty script accepts connections and never answers.
class ScriptedServer {
 public:
  // Binds to port 0 so that the system picks a free port, then reads the choice back for url().
  // The thread starts last, once the listener and port are set. Clients may connect as soon as
  // this returns, since the backlog holds them until Serve accepts.
  explicit ScriptedServer(std::string response) : response_(std::move(response)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback(0);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 4) != 0)
      throw std::runtime_error("ScriptedServer: cannot listen on the loopback");
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Joins before closing anything, because Serve uses the listener and open_ without a lock. The
  // wait is short: Serve looks at stop_ at least every 20 ms while idle, though a client slow with
  // its request can hold it longer.
  ~ScriptedServer() {
    stop_ = true;
    thread_.join();
    for (int fd : open_) close(fd);
    close(listener_);
  }
  // The path follows the port directly, so it must begin with a slash.
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Counts accepted connections, including those that never send a request.
  int connections() const { return connections_; }

  // Port 0 asks bind for any free port. Shared with HoldingServer and UnusedPort below.
  static sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
  }

 private:
  // Handles one connection at a time; further clients wait in the backlog until the current one is
  // done.
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The timeout is what lets the loop notice stop_ when no client comes.
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      // The request is read before the reply, since closing a socket with unread input can reset
      // the connection and cost the client the answer.
      ReadRequestHead(fd);
      if (response_.empty()) {
        open_.push_back(fd);  // holds the connection open, silent
        continue;
      }
      // Without MSG_NOSIGNAL a client that has already gone would raise SIGPIPE and end the test
      // program.
      send(fd, response_.data(), response_.size(), MSG_NOSIGNAL);
      close(fd);
    }
  }
  // Reads up to the blank line that ends the headers and throws the text away. It searches all the
  // text so far, so an end split over two reads is still found. It gives up when the client closes
  // or stays silent for a second, and does not wait for a body.
  void ReadRequestHead(int fd) {
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<std::size_t>(n));
    }
  }

  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  // Belongs to the serving thread until the destructor has joined it.
  std::vector<int> open_;
  std::thread thread_;
};

// Answers every connection with a status line and then an endless body (`endless`), or with
// nothing at all, and counts how many connections the clients hold open at once.
class HoldingServer {
 public:
  explicit HoldingServer(bool endless) : endless_(endless) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = ScriptedServer::Loopback(0);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 16) != 0)
      throw std::runtime_error("HoldingServer: cannot listen on the loopback");
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HoldingServer() {
    stop_ = true;
    thread_.join();
    for (int fd : open_) close(fd);
    close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int connections() const { return connections_; }
  // The peak of openNow, taken at the end of a pass, after closed connections are dropped and a
  // new one is added.
  int mostAtOnce() const { return mostAtOnce_; }
  int openNow() const { return openNow_; }
  // Body bytes only; the head is not counted.
  long long bytesSent() const { return sent_; }

 private:
  // One thread serves every connection through poll. Entry 0 is the listener and the rest mirror
  // open_.
  void Serve() {
    // With no Content-Length the body lasts until the connection closes, so it can go on without
    // end.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";
    const std::string chunk(64 * 1024, 'x');
    while (!stop_) {
      std::vector<pollfd> polled{{listener_, POLLIN, 0}};
      // POLLOUT is asked for only when there is a body to send. An idle socket is nearly always
      // writable, so asking in silent mode would make poll return at once and the loop spin.
      for (int fd : open_) polled.push_back({fd, static_cast<short>(POLLIN | (endless_ ? POLLOUT : 0)), 0});
      if (poll(polled.data(), polled.size(), 20) <= 0) continue;
      std::vector<int> still;
      for (std::size_t i = 1; i < polled.size(); ++i) {
        const int fd = polled[i].fd;
        bool closed = (polled[i].revents & (POLLHUP | POLLERR)) != 0;
        if (!closed && (polled[i].revents & POLLIN)) {
          char buf[4096];
          // A result of 0 means that the client closed its side. Request bytes are read and
          // dropped, so that they do not hide the close behind them.
          closed = recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0;
        }
        if (!closed && endless_ && (polled[i].revents & POLLOUT)) {
          // Must not block, or one client that stops reading would stall all the others. A partial
          // send does no harm, as every body byte is the same.
          ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
          // EAGAIN only says that the send buffer is full, so the connection stays.
          if (n < 0 && errno != EAGAIN) closed = true;
          if (n > 0) sent_ += n;
        }
        if (closed)
          close(fd);
        else
          still.push_back(fd);
      }
      open_ = still;
      // Accepted after the loop over the old connections, so the new one is first polled in the
      // next pass. One is taken per pass; poll reports the listener again while more are waiting.
      if (polled[0].revents & POLLIN) {
        int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) {
          ++connections_;
          // Sent at once, without waiting for the request.
          if (endless_) send(fd, head.data(), head.size(), MSG_NOSIGNAL);
          open_.push_back(fd);
        }
      }
      openNow_ = static_cast<int>(open_.size());
      // Only this thread writes the peak, so a separate load and store lose nothing.
      mostAtOnce_ = std::max(mostAtOnce_.load(), openNow_.load());
    }
  }

  bool endless_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0}, mostAtOnce_{0}, openNow_{0};
  std::atomic<long long> sent_{0};
  std::vector<int> open_;
  std::thread thread_;
};

// The length is taken from the body, so "hi" gives Content-Length: 2. Each header in `extra` must
// end with its own CRLF, because the blank line before the body is added right after it.
inline std::string Reply(const std::string& statusLine, const std::string& body,
                         const std::string& extra = "") {
  return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// A port that was free a moment ago and has nothing listening on it.
inline int UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = ScriptedServer::Loopback(0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("UnusedPort: cannot bind on the loopback");
  socklen_t len = sizeof addr;
  // The number has to be read before the close. The socket never listens, so connecting to the
  // port afterwards finds nobody there.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace testsupport
