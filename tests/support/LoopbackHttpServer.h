#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of web requests: it answers every GET with the
// status its policy gives for that request (1-based count), or keeps the connection open without
// an answer while `hold` is set. Runs on its own thread from construction to destruction.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace atelier::test {

class LoopbackHttpServer {
 public:
  // status(n) for the n-th request; 200 for all by default.
  explicit LoopbackHttpServer(std::function<int(int)> status = nullptr);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int requests() const { return requests_.load(); }
  // While set, requests are read and never answered (their clients time out).
  void SetHold(bool hold) { hold_ = hold; }

 private:
  void Serve();
  std::function<int(int)> status_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> hold_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A loopback address where nothing listens (a port that was just free).
std::string ClosedLoopbackUrl();

class TestWorld;
// Steps frames, letting worker threads run between them, until `done` holds; false when it still
// does not after `maxFrames` frames (a safety net for a broken test, not a time limit).
bool FramesUntil(TestWorld& world, const std::function<bool()>& done, int maxFrames = 20000);

}  // namespace atelier::test
