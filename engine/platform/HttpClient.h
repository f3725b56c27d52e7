#pragma once
// Asynchronous HTTP(S) requests on libcurl. One worker thread runs every transfer of a client through a
// curl multi handle, so the thread count stays bounded however many requests are made; completions are
// posted to a main-thread dispatcher and run from its Drain().
//
// Safety rules, enforced for every request and every redirect hop: only https, except plain http to a
// loopback host (127.0.0.1, ::1, localhost) for local test servers; TLS peer and host verification on;
// connect and total time-outs; a cap on the response body; at most a few redirects.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MainThreadDispatcher;

struct HttpResponse {
  int status = 0;     // HTTP status of the last hop; 0 when no response arrived
  std::string body;   // at most the client's response cap
  std::string error;  // empty when a response arrived (whatever its status), else what went wrong

  bool Received() const { return error.empty(); }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  struct Options {
    std::chrono::milliseconds connectTimeout{10'000};
    std::size_t maxResponseBytes = 8u << 20;
    int maxRedirects = 3;
    std::size_t maxConcurrent = 8;               // transfers running at once; later ones wait in the queue
    std::size_t maxQueued = 256;                 // requests beyond this fail at once
    MainThreadDispatcher* dispatcher = nullptr;  // null: MainThreadDispatcher::Default()
  };

  HttpClient();
  explicit HttpClient(Options options);
  // Cancels running and queued requests and joins the worker; their callbacks are not called. Returns
  // within a few milliseconds whatever the network does.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `timeout` bounds the whole request including redirects. The callback runs exactly once on the
  // dispatcher's thread, unless the client is destroyed first. Requests that break the rules above
  // (bad scheme, header with a line break, full queue) fail through the callback without any traffic.
  void Post(std::string url, HttpHeaders headers, std::string body, std::chrono::milliseconds timeout,
            Callback callback);
  void Get(std::string url, HttpHeaders headers, std::chrono::milliseconds timeout, Callback callback);

  // Requests queued or running (any thread; a snapshot).
  std::size_t InFlight() const;

  // Whether a URL passes the scheme rule (https anywhere, http only to loopback hosts).
  static bool IsAllowedUrl(std::string_view url);

  // Process-wide client on the default dispatcher, created on first use and shut down at exit.
  static HttpClient& Default();

 private:
  struct Request;
  struct Worker;

  void Send(std::unique_ptr<Request> request);

  Options options;
  std::unique_ptr<Worker> worker;
};

}  // namespace engine
