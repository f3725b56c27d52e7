/*
 * Runs HTTP transfers on one worker thread per client and posts each result to a dispatcher as a
 * callback. Post and Get fill a Request, Send checks it, and Enqueue adds it to a queue shared
 * under a mutex. The worker's loop moves requests from there into its own map of active transfers,
 * drives them through a curl multi handle, and passes finished ones to Done, which either starts
 * the next redirect hop or completes the request. A Request has one owner at a time, so its curl
 * handle and buffers need no lock.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// IsAllowedUrl is static and can run before any Worker exists, so it calls this as well as the
// Worker constructor.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Never cleaned up: other static clients may still run transfers while the process exits.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("HTTP: libcurl failed to start");
  });
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares the whole name, so a longer name that starts with localhost does not pass. libcurl's
// URL parser returns IPv6 hosts in brackets, hence two spellings of ::1.
bool IsLoopbackHost(const std::string& host) {
  std::string h = Lower(host);
  return h == "localhost" || h == "127.0.0.1" || h == "[::1]" || h == "::1";
}

// The explicit length 3 keeps the NUL in the search set. NUL counts because libcurl takes C
// strings and would cut the text there.
bool HasLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Start joins name and value into one header line, so a line break in either would make two
// headers of it. Colons are refused in the name alone; values may hold them.
bool ValidHeader(const std::pair<std::string, std::string>& header) {
  return !header.first.empty() && header.first.find(':') == std::string::npos &&
         !HasLineBreak(header.first) && !HasLineBreak(header.second);
}

}  // namespace

// One request through all its redirect hops. It stays in one place on the heap while its owning
// pointer moves, which keeps the addresses given to libcurl (body, errorText, the Request itself)
// valid.
struct HttpClient::Request {
  std::string method;
  std::string url;
  HttpHeaders headers;
  std::string body;
  // Fixed when the caller makes the request, so time spent waiting in the queue counts too.
  Clock::time_point deadline;
  Callback callback;

  // Transfer state, worker thread only.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string received;
  std::size_t cap = 0;
  bool tooLarge = false;
  int redirects = 0;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle must already be out of the multi handle. It is freed before the header list it
  // refers to, and the null pointers let this run again for the next hop or the destructor.
  void Release() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
    easy = nullptr;
    headerList = nullptr;
  }
  ~Request() { Release(); }
};

struct HttpClient::Worker {
  explicit Worker(const Options& options) : options(options) {
    EnsureCurl();
    multi = curl_multi_init();
    if (!multi) Log::Error("HTTP: could not create a transfer handle; requests will fail");
    dispatcher = options.dispatcher ? options.dispatcher : &MainThreadDispatcher::Default();
    // Started last: Run needs the multi handle and the dispatcher, and the mutex and queue, though
    // declared after the thread, exist once this body runs.
    if (multi) thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      // Set under the mutex, so Enqueue cannot add a request once the worker has seen the flag.
      stopping = true;
    }
    if (multi) curl_multi_wakeup(multi);
    // Run takes its transfers out of the multi handle before it returns, so the handle can be
    // freed only after the join.
    if (thread.joinable()) thread.join();
    if (multi) curl_multi_cleanup(multi);
  }

  void Enqueue(std::unique_ptr<Request> request) {
    {
      std::lock_guard lock(mutex);
      if (!multi || stopping) {
        Fail(std::move(request), "HTTP client is not running");
        return;
      }
      // Checked under the lock so two callers cannot both take the last place. The count includes
      // running requests: with maxQueued at 256, the 257th unfinished request is refused.
      if (inFlight.load() >= options.maxQueued) {
        Fail(std::move(request), "too many HTTP requests in flight");
        return;
      }
      ++inFlight;
      queue.push_back(std::move(request));
    }
    // libcurl remembers a wake-up sent while the worker is not sleeping, and its next
    // curl_multi_poll returns at once. Without it a new request could wait out the 1000 ms sleep.
    curl_multi_wakeup(multi);
  }

  // Reports a request that never reached the worker.
  void Fail(std::unique_ptr<Request> request, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    // The lambda owns the callback and the response and does not refer to the Worker. inFlight
    // stays as it is, since this request was not counted.
    dispatcher->Post(
        [callback = std::move(request->callback), response = std::move(response)] { callback(response); });
  }

  // Each round takes queued requests, lets libcurl work, collects finished transfers and then
  // sleeps if there were none. The map is keyed by easy handle because that is what libcurl's
  // messages carry.
  void Run() {
    std::map<CURL*, std::unique_ptr<Request>> active;
    while (true) {
      // Picked under the lock but started after its release, so callers of Enqueue do not wait for
      // the curl set-up.
      std::vector<std::unique_ptr<Request>> starting;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        // A maxConcurrent of 0 would leave the queue waiting forever, so it counts as 1.
        std::size_t limit = std::max<std::size_t>(1, options.maxConcurrent);
        while (!queue.empty() && active.size() + starting.size() < limit) {
          starting.push_back(std::move(queue.front()));
          queue.pop_front();
        }
      }
      for (auto& request : starting) Start(std::move(request), active);
      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      bool finished = false;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out because the message does not survive
        // curl_multi_remove_handle.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto it = active.find(easy);
        if (it == active.end()) continue;
        auto request = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);
        Done(std::move(request), result, active);
        finished = true;
      }
      // A finished transfer may free a slot for a queued one: go round again before sleeping.
      if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutdown: drop everything without calling back; the owners are going away.
    for (auto& [easy, request] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
    std::lock_guard lock(mutex);
    queue.clear();
    inFlight = 0;
  }

  // Sets up one hop, for a new request or for a redirect from Done. Early exits report through
  // Complete, so callers have no result to check.
  void Start(std::unique_ptr<Request> request, std::map<CURL*, std::unique_ptr<Request>>& active) {
    // Each hop gets what the deadline leaves: after 4 s of a 10 s timeout, this one has 6 s. Less
    // than a millisecond truncates to 0 and must stop here, because libcurl reads a total timeout
    // of 0 as no limit.
    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(request->deadline - Clock::now());
    if (remaining.count() <= 0) {
      Complete(std::move(request), 0, "timed out");
      return;
    }
    request->Release();
    request->received.clear();
    request->tooLarge = false;
    request->errorText[0] = '\0';
    CURL* easy = curl_easy_init();
    if (!easy) {
      Complete(std::move(request), 0, "could not create a transfer");
      return;
    }
    request->easy = easy;
    request->cap = options.maxResponseBytes;
    for (const auto& [name, value] : request->headers)
      request->headerList = curl_slist_append(request->headerList, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    request->headerList = curl_slist_append(request->headerList, "Expect:");

    long connectMs = static_cast<long>(std::min(options.connectTimeout, remaining).count());
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Shutdown must not wait for a host-name look-up in progress (the resolver thread is left to finish).
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // followed by hand, each hop checked
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A value of 0 would select libcurl's own default, so at least 1 ms is passed.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, connectMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Refuses a response whose announced length is over the cap; WriteBody counts the bytes that
    // arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vardosk");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headerList);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (request->method == "POST") {
      // A POST changes state on the server. On a pooled connection that the server closes after applying
      // it, libcurl would send it again on a new one; a connection of its own is never resent.
      curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // libcurl keeps this pointer without copying, so body must not change until the transfer
      // ends.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body.size()));
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      Complete(std::move(request), 0, "could not start the transfer");
      return;
    }
    active.emplace(easy, std::move(request));
  }

  // A body of exactly cap bytes passes. Taking 0 bytes of a piece makes libcurl report a write
  // error, and tooLarge lets Done name the real cause.
  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    std::size_t bytes = size * count;
    if (request->received.size() + bytes > request->cap) {
      request->tooLarge = true;
      return 0;  // aborts the transfer
    }
    request->received.append(data, bytes);
    return bytes;
  }

  // Sorts out a finished hop. Transport failures complete with status 0; a 404 is an answer like
  // any other, with an empty error. Run has already taken the request out of active, so a
  // restarted hop stays within maxConcurrent, and it remains counted in inFlight.
  void Done(std::unique_ptr<Request> request, CURLcode result,
            std::map<CURL*, std::unique_ptr<Request>>& active) {
    if (result != CURLE_OK) {
      std::string error;
      if (request->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        error = "response too large";
      else if (result == CURLE_OPERATION_TIMEDOUT)
        error = "timed out";
      else
        error = request->errorText[0] ? request->errorText : curl_easy_strerror(result);
      Complete(std::move(request), 0, std::move(error));
      return;
    }
    long status = 0;
    curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    // An absolute URL, resolved against the current one. Without a Location header it is null, and
    // the 3xx response goes to the caller as it is.
    curl_easy_getinfo(request->easy, CURLINFO_REDIRECT_URL, &location);
    bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
                    location != nullptr;
    if (!redirect) {
      Complete(std::move(request), static_cast<int>(status), {});
      return;
    }
    // Copied because the string belongs to the easy handle, which Start releases.
    std::string next = location;
    // With maxRedirects at 3, three redirects are followed and a fourth fails.
    if (request->redirects >= options.maxRedirects) {
      Complete(std::move(request), 0, "too many redirects");
      return;
    }
    if (!HttpClient::IsAllowedUrl(next)) {
      Complete(std::move(request), 0, "redirect to a URL that is not allowed");
      return;
    }
    ++request->redirects;
    request->url = std::move(next);
    // As browsers do: 303, and 301/302 after a POST, continue as a GET; 307/308 repeat the request.
    if (status == 303 || ((status == 301 || status == 302) && request->method == "POST")) {
      request->method = "GET";
      request->body.clear();
    }
    Start(std::move(request), active);
  }

  // Ends a request that Enqueue had counted. Body data that arrived before an error is dropped
  // with the request.
  void Complete(std::unique_ptr<Request> request, int status, std::string error) {
    HttpResponse response;
    response.status = status;
    response.error = std::move(error);
    if (response.error.empty()) response.body = std::move(request->received);
    // Counted out before the answer is posted, so a caller that sees its answer sees the count too.
    if (inFlight > 0) --inFlight;
    dispatcher->Post(
        [callback = std::move(request->callback), response = std::move(response)] { callback(response); });
    request.reset();
  }

  Options options;
  MainThreadDispatcher* dispatcher = nullptr;
  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::deque<std::unique_ptr<Request>> queue;  // guarded by mutex
  bool stopping = false;                       // guarded by mutex
  std::atomic<std::size_t> inFlight{0};        // accepted and not yet completed
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : options(options), worker(std::make_unique<Worker>(options)) {}

// Defined here, where Worker is a complete type, as unique_ptr needs to delete it.
HttpClient::~HttpClient() = default;

void HttpClient::Post(std::string url, HttpHeaders headers, std::string body,
                      std::chrono::milliseconds timeout, Callback callback) {
  auto request = std::make_unique<Request>();
  request->method = "POST";
  request->url = std::move(url);
  request->headers = std::move(headers);
  request->body = std::move(body);
  request->deadline = Clock::now() + timeout;
  request->callback = std::move(callback);
  Send(std::move(request));
}

void HttpClient::Get(std::string url, HttpHeaders headers, std::chrono::milliseconds timeout,
                     Callback callback) {
  auto request = std::make_unique<Request>();
  request->method = "GET";
  request->url = std::move(url);
  request->headers = std::move(headers);
  request->deadline = Clock::now() + timeout;
  request->callback = std::move(callback);
  Send(std::move(request));
}

void HttpClient::Send(std::unique_ptr<Request> request) {
  // Comes first because the refusals below also end in a call to it, and calling an empty
  // std::function throws.
  if (!request->callback) request->callback = [](const HttpResponse&) {};
  if (!IsAllowedUrl(request->url)) {
    worker->Fail(std::move(request), "URL not allowed (https only; http only to a loopback host)");
    return;
  }
  if (!std::all_of(request->headers.begin(), request->headers.end(), ValidHeader)) {
    worker->Fail(std::move(request), "malformed request header");
    return;
  }
  worker->Enqueue(std::move(request));
}

std::size_t HttpClient::InFlight() const { return worker->inFlight.load(); }

// Uses libcurl's own parser, so check and transfer read the URL the same way. It is not asked to
// guess a scheme, so a URL without one is refused.
bool HttpClient::IsAllowedUrl(std::string_view url) {
  EnsureCurl();
  if (url.empty() || HasLineBreak(url)) return false;
  CURLU* handle = curl_url();
  if (!handle) return false;
  bool allowed = false;
  std::string text(url);
  if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
      std::string s = Lower(scheme);
      allowed = s == "https" || (s == "http" && IsLoopbackHost(host));
    }
    // libcurl allocated these copies; curl_free accepts null for a part that was not fetched.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return allowed;
}

HttpClient& HttpClient::Default() {
  static HttpClient client;
  return client;
}

}  // namespace engine
