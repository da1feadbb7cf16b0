/*
 * Serves loopback HTTP from one thread, which takes connections one after another: read the
 * headers, count the request, then answer and close, or park the connection. The test's thread
 * talks to it only through the atomics. Two helpers stand beside it, one yielding an address that
 * refuses connections and one stepping a world until a condition holds.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "tests/support/TestWorld.h"

namespace atelier::test {

namespace {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back for the
// caller.
int ListenOnLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

const char* Reason(int status) { return status < 400 ? "OK" : "Error"; }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::function<int(int)> status) : status_(std::move(status)) {
  // Listening starts before the thread does, so the port is known and clients can queue once the
  // constructor returns.
  listenFd_ = ListenOnLoopback(&port_);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The thread still polls the socket, so it must be joined before the socket is closed.
  stop_ = true;
  thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

void LoopbackHttpServer::Serve() {
  std::vector<int> held;
  while (!stop_ && listenFd_ >= 0) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms timeout bounds how long a quiet server takes to notice stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    const int client = accept(listenFd_, nullptr, nullptr);
    if (client < 0) continue;
    // The request line and headers, up to the blank line.
    std::string request;
    char buf[1024];
    // The blank line may arrive split over two reads, so the whole text so far is searched.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd c{client, POLLIN, 0};
      if (poll(&c, 1, 1000) <= 0) break;
      const ssize_t n = read(client, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const int n = ++requests_;
    if (hold_) {
      // Clearing the hold does not answer parked connections; they stay open until the loop ends.
      held.push_back(client);
      continue;
    }
    const int status = status_ ? status_(n) : 200;
    const std::string body = "ok\n";
    const std::string response = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                                 "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
    ssize_t unused = write(client, response.data(), response.size());
    (void)unused;
    close(client);
  }
  for (int fd : held) close(fd);
}

std::string ClosedLoopbackUrl() {
  int port = 0;
  const int fd = ListenOnLoopback(&port);
  if (fd >= 0) close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

bool FramesUntil(TestWorld& world, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    world.Frame();
  }
  return done();
}

}  // namespace atelier::test
