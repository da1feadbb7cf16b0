#pragma once
// Plain web requests (HTTP GET) through libcurl. Each request runs on a worker thread of its own;
// its result is handed to the caller on the main thread, at the start of a later frame, never
// during Get. A request that has not finished when the engine shuts down is waited for (it is
// bounded by its time-out) and its callback is dropped.
//
//   WebRequest::Get("http://127.0.0.1:8080/", 2.0f, [](const WebResponse& r) { … r.ok … });
//
// Only http and https addresses are fetched; anything else fails at once with an error.
#include <functional>
#include <string>

namespace engine {

struct WebResponse {
  // True for a transfer that completed with a status below 400.
  bool ok = false;
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string error;  // why it failed (empty when ok)
};

namespace WebRequest {
using Done = std::function<void(const WebResponse&)>;
// Starts a GET of `url` that gives up after `timeoutSeconds` (at least 0.05 s); returns its id.
int Get(const std::string& url, float timeoutSeconds, Done done);
// Requests started and not yet handed back.
int InFlight();
}  // namespace WebRequest

}  // namespace engine
