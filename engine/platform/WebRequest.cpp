// Web requests: libcurl on a worker thread per request, results handed back in the Input phase of
// the frame loop (engine/platform/WebRequest.h).
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// What the worker fills in and the main thread reads once `finished` is set.
struct Transfer {
  int id = 0;
  std::string url;
  long timeoutMs = 0;
  WebRequest::Done done;
  WebResponse response;
  bool finished = false;  // guarded by the module's mutex
  std::thread worker;
};

// Returning the full byte count tells libcurl the data was consumed; any other number would abort
// the transfer. The body is dropped, so callers only learn the status and the error.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Runs on the worker thread and blocks it until the transfer ends or times out. It works on local
// state only, so it needs no lock.
WebResponse Fetch(const std::string& url, long timeoutMs) {
  static std::once_flag globalInit;
  // Global set-up must happen once per process; workers that start together wait here until the
  // first has finished it.
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  WebResponse r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start a transfer";
    return r;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we are not the main thread
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  // Read before the cleanup, which frees the handle.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // An HTTP error still counts as a completed transfer for libcurl, so the status needs its own
  // check: 404 arrives with CURLE_OK and becomes "HTTP status 404".
  if (code != CURLE_OK) {
    r.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  return r;
}

class WebModule : public EngineModule {
 public:
  ~WebModule() override { JoinAll(); }

  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::Input) return;
    std::vector<std::unique_ptr<Transfer>> done;
    {
      std::lock_guard lock(mutex);
      // Stable, so the finished transfers at the back keep their start order and their callbacks
      // run in it.
      auto finished = std::stable_partition(transfers.begin(), transfers.end(),
                                            [](const std::unique_ptr<Transfer>& t) { return !t->finished; });
      std::move(finished, transfers.end(), std::back_inserter(done));
      transfers.erase(finished, transfers.end());
    }
    // Callbacks run after the lock is released, so one may call Get or InFlight without
    // deadlocking on the mutex.
    for (std::unique_ptr<Transfer>& t : done) {
      t->worker.join();
      if (t->done) t->done(t->response);
    }
  }

  void OnShutdown() override { JoinAll(); }

  // Joins outside the lock, because each worker needs the mutex to store its result. A second call
  // finds an empty list.
  void JoinAll() {
    std::vector<std::unique_ptr<Transfer>> all;
    {
      std::lock_guard lock(mutex);
      all.swap(transfers);
    }
    for (std::unique_ptr<Transfer>& t : all)
      if (t->worker.joinable()) t->worker.join();
  }

  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> transfers;
  int nextId = 1;
};

WebModule& WebState() { return Engine::Current().Module<WebModule>(); }

}  // namespace

namespace WebRequest {

int Get(const std::string& url, float timeoutSeconds, Done done) {
  WebModule& m = WebState();
  auto t = std::make_unique<Transfer>();
  t->id = m.nextId++;
  t->url = url;
  // 2 s gives 2000 ms and 0 s gives 50 ms; the floor matters because libcurl reads 0 as no
  // time-out.
  t->timeoutMs = static_cast<long>(std::max(0.05f, timeoutSeconds) * 1000.0f);
  t->done = std::move(done);
  // Stays valid when the vector grows, since only the owning pointers move. The id counter and the
  // thread handle are touched without the lock, so call this on the main thread.
  Transfer* raw = t.get();
  {
    std::lock_guard lock(m.mutex);
    m.transfers.push_back(std::move(t));
  }
  // The worker sees only its own transfer and the module's mutex, both outliving it (JoinAll).
  std::mutex* mutex = &m.mutex;
  raw->worker = std::thread([raw, mutex] {
    WebResponse r = Fetch(raw->url, raw->timeoutMs);
    std::lock_guard lock(*mutex);
    raw->response = std::move(r);
    raw->finished = true;
  });
  return raw->id;
}

// Includes transfers that have finished but still wait for the next Input phase.
int InFlight() {
  WebModule& m = WebState();
  std::lock_guard lock(m.mutex);
  return static_cast<int>(m.transfers.size());
}

}  // namespace WebRequest

}  // namespace engine
