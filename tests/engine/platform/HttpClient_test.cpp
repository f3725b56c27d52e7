/*
 * Tests HttpClient over real sockets against a small server that runs in the same process. A
 * request goes from the client to a TestServer connection thread, which records it, asks the
 * test's handler for a reply and sends that back. The client then queues the callback on a
 * MainThreadDispatcher, and it runs only when the test drains that dispatcher on its own thread.
 * For that reason the tests pump until a result appears, and their callbacks can write plain local
 * variables without a lock.
 */
#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A deliberately small HTTP/1.1 server on 127.0.0.1 (port picked by the system), one thread per
// connection, "Connection: close" on every reply unless kept alive. Independent of the client under test.
class TestServer {
 public:
  struct Received {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body;
    HttpHeaders headers;
    std::chrono::milliseconds delay{0};
    bool drop = false;  // close the connection without answering (after the handler applied the request)
  };
  using Handler = std::function<Reply(const Received&)>;

  // Binding to port 0 lets the system choose a free port, and getsockname then tells which one. If
  // listening fails, the constructor returns with no acceptor thread, a state that Stop copes
  // with.
  explicit TestServer(Handler handler, bool keepAlive = false)
      : handler(std::move(handler)), keepAlive(keepAlive) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
      ADD_FAILURE() << "test server could not listen";
      return;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started in the body, not in the initializer list, because Accept uses members that are
    // declared after the thread and must exist first.
    acceptor = std::thread([this] { Accept(); });
  }

  ~TestServer() { Stop(); }

  // The order matters. The flag is set first and the delayed replies are woken, then the acceptor
  // is joined so that `connections` can no longer grow, and only then are the connection threads
  // joined and the listener closed. A second call, such as the destructor's after an explicit
  // Stop, returns at once.
  void Stop() {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      stopping = true;
    }
    wake.notify_all();
    if (acceptor.joinable()) acceptor.join();
    for (auto& connection : connections) connection.join();
    if (listener >= 0) ::close(listener);
    listener = -1;
  }

  int Port() const { return port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  int Requests() const { return requests.load(); }
  int MaxConcurrent() const { return maxConcurrent.load(); }
  // Returns a copy made under the lock, because a connection thread may overwrite `last` at any
  // moment.
  Received Last() const {
    std::lock_guard lock(mutex);
    return last;
  }
  int RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count(paths.begin(), paths.end(), path));
  }

 private:
  void Accept() {
    while (true) {
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
      }
      // Waits at most 10 ms, so the stop flag is looked at regularly. A blocking accept would keep
      // Stop waiting for a connection that may never come.
      pollfd poller{listener, POLLIN, 0};
      if (::poll(&poller, 1, 10) <= 0) continue;
      int socket = ::accept(listener, nullptr, nullptr);
      if (socket < 0) continue;
      connections.emplace_back([this, socket] { Serve(socket); });
    }
  }

  // False covers 2 seconds of silence, a closed connection and an error alike. The limit also
  // bounds how long an idle kept-alive connection can hold up Stop.
  bool ReadMore(int socket, std::string& buffer) {
    pollfd poller{socket, POLLIN, 0};
    if (::poll(&poller, 1, 2000) <= 0) return false;
    char chunk[4096];
    ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  void Serve(int socket) {
    // Kept across requests, since one read may also bring the start of the next request.
    std::string buffer;
    while (ServeOne(socket, buffer) && keepAlive) {
    }
    ::close(socket);
  }

  // One request from the connection's buffer; false when the connection is to end.
  bool ServeOne(int socket, std::string& buffer) {
    // Position of the blank line that ends the headers. Reading goes on until it is found, as the
    // head can arrive in several pieces.
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(socket, buffer)) return false;
    Received received;
    std::string head = buffer.substr(0, end);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    std::size_t space = requestLine.find(' ');
    received.method = requestLine.substr(0, space);
    // Takes the middle word. In "POST /apply HTTP/1.1" the spaces are at 4 and 11, so the path
    // starts at 5 and is 11 - 4 - 1 = 6 characters long.
    received.path = requestLine.substr(space + 1, requestLine.find(' ', space + 1) - space - 1);
    std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      std::size_t next = head.find("\r\n", at);
      if (next == std::string::npos) next = head.size();
      std::string line = head.substr(at, next - at);
      std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // Header names are case-insensitive in HTTP, so the tests can look them up in lower case
        // however the client spells them. The unsigned char parameter keeps negative values out of
        // tolower, where they are undefined.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        received.headers[name] = value;
      }
      at = next + 2;
    }
    // A request without Content-Length counts as having no body; chunked bodies are not read.
    std::size_t length =
        received.headers.count("content-length") ? std::stoul(received.headers["content-length"]) : 0;
    std::string body = buffer.substr(end + 4);
    while (body.size() < length)
      if (!ReadMore(socket, body)) return false;
    received.body = body.substr(0, length);
    // What follows the body belongs to the next request on this connection.
    buffer = body.substr(length);

    // Raises the maximum to `now` without a lock. If another thread changes it in between, the
    // exchange fails and loads the new value into `seen`: with now = 3 and a maximum that went
    // from 1 to 2, the second attempt stores 3. The loop ends as soon as the maximum is at least
    // `now`.
    int now = ++concurrent;
    int seen = maxConcurrent.load();
    while (now > seen && !maxConcurrent.compare_exchange_weak(seen, now)) {
    }
    ++requests;
    {
      // Recorded before the handler runs, so a request whose reply is dropped still counts, and a
      // client that has its answer can rely on finding the request here.
      std::lock_guard lock(mutex);
      last = received;
      paths.push_back(received.path);
    }
    // Called without the lock, possibly from several connection threads at once, so a handler must
    // not change shared state unguarded.
    Reply reply = handler(received);
    if (reply.drop) {
      --concurrent;
      return false;
    }
    {
      // Waits on the condition variable instead of sleeping, so Stop can cut even a 10-second
      // delay short.
      std::unique_lock lock(mutex);
      wake.wait_for(lock, reply.delay, [this] { return stopping; });
    }
    // Lowered before the reply goes out. Otherwise a client could have its answer and start the
    // next request while this one still counted, and the maximum would come out too high.
    --concurrent;
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                      " Status\r\nContent-Length: " + std::to_string(reply.body.size()) +
                      (keepAlive ? "\r\nConnection: keep-alive\r\n" : "\r\nConnection: close\r\n");
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "\r\n" + reply.body;
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a closed
    // connection into an error; without it SIGPIPE could end the whole test process.
    std::size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(socket, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  Handler handler;
  bool keepAlive;
  int listener = -1;
  int port = 0;
  std::thread acceptor;
  std::vector<std::thread> connections;  // acceptor thread only until Stop joins them
  // Guards `stopping`, `last` and `paths`. Mutable because the const getters lock it too.
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  Received last;
  std::vector<std::string> paths;
  std::atomic<int> requests{0};
  std::atomic<int> concurrent{0};
  std::atomic<int> maxConcurrent{0};
};

TestServer::Reply Echo(const TestServer::Received& received) {
  // The parts are joined by spaces, so a request without a body ends in a space, as in "GET
  // /configs.json ".
  return {200, received.method + " " + received.path + " " + received.body, {}, 0ms};
}

// Drains the dispatcher until `done` holds or the deadline passes.
template <class Predicate>
bool PumpUntil(MainThreadDispatcher& dispatcher, Predicate done, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock keeps the limit correct if the system time is changed meanwhile.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    dispatcher.Drain();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  // One last round, so an answer that arrived during the final sleep still counts.
  dispatcher.Drain();
  return done();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The client gets a plain pointer to the fixture's dispatcher. Clients are locals of the test
  // bodies, so they are gone before the dispatcher is.
  HttpClient::Options Options() {
    HttpClient::Options options;
    options.dispatcher = &dispatcher;
    return options;
  }
  // Sends one request and waits for its answer.
  HttpResponse Fetch(HttpClient& client, const std::string& url, std::string body = "x",
                     std::chrono::milliseconds timeout = 2000ms) {
    std::optional<HttpResponse> result;
    client.Post(url, {}, std::move(body), timeout, [&](const HttpResponse& response) { result = response; });
    EXPECT_TRUE(PumpUntil(dispatcher, [&] { return result.has_value(); }));
    // After a timeout the expectation above has already failed; the empty response only lets the
    // test run on.
    return result.value_or(HttpResponse{});
  }

  MainThreadDispatcher dispatcher;
};

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndAnswersOnTheDispatcher) {
  TestServer server(Echo);
  HttpClient client(Options());
  std::optional<HttpResponse> result;
  std::thread::id calledOn;
  client.Post(server.Url("/Client/Call"), {{"Content-Type", "application/json"}, {"X-Authorization", "T"}},
              R"({"a":1})", 2000ms, [&](const HttpResponse& response) {
                result = response;
                calledOn = std::this_thread::get_id();
              });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return result.has_value(); }));
  // The callback has to run on the thread that drains the dispatcher, not on one of the client's
  // own.
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(result->Received());
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"(POST /Client/Call {"a":1})");
  auto last = server.Last();
  EXPECT_EQ(last.headers["content-type"], "application/json");
  EXPECT_EQ(last.headers["x-authorization"], "T");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, GetSendsNoBody) {
  TestServer server(Echo);
  HttpClient client(Options());
  std::optional<HttpResponse> result;
  client.Get(server.Url("/configs.json"), {}, 2000ms,
             [&](const HttpResponse& response) { result = response; });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return result.has_value(); }));
  EXPECT_EQ(result->body, "GET /configs.json ");
}

// A server that applies a call and then drops a kept-alive connection without answering: libcurl would
// send the POST again on a fresh connection (its resend on a dead reused one), applying it twice.
TEST_F(HttpClientTest, APostIsNeverResentWhenTheServerDropsAReusedConnection) {
  TestServer server(
      [](const TestServer::Received& received) {
        TestServer::Reply reply{200, "ok", {}, 0ms};
        // The handler has already seen the call when the connection closes, like a server that
        // fails after doing the work.
        reply.drop = received.path == "/apply";
        return reply;
      },
      /*keepAlive=*/true);
  HttpClient client(Options());
  std::optional<HttpResponse> warm, applied;
  client.Get(server.Url("/warm"), {}, 2000ms, [&](const HttpResponse& r) { warm = r; });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return warm.has_value(); }));
  ASSERT_TRUE(warm->Received()) << "a pooled connection is left for the next request";
  client.Post(server.Url("/apply"), {}, R"({"Headshot":12})", 2000ms,
              [&](const HttpResponse& r) { applied = r; });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return applied.has_value(); }));
  EXPECT_FALSE(applied->Received());
  // The answer is an error, but the server saw the call once. A second arrival would mean that the
  // effect was applied twice.
  EXPECT_EQ(server.RequestsTo("/apply"), 1);
}

TEST_F(HttpClientTest, CallbackWaitsForTheDispatcher) {
  TestServer server(Echo);
  HttpClient client(Options());
  bool called = false;
  client.Post(server.Url("/"), {}, "", 2000ms, [&](const HttpResponse&) { called = true; });
  auto deadline = std::chrono::steady_clock::now() + 5s;
  // A pending entry shows that the answer is already here, so the callback is held back by the
  // missing Drain and not by the network.
  while (dispatcher.Pending() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(called);
  dispatcher.Drain();
  EXPECT_TRUE(called);
}

TEST_F(HttpClientTest, TransportOutcomes) {
  struct Case {
    const char* name;
    TestServer::Reply reply;
    std::chrono::milliseconds timeout;
    int status;
    const char* error;  // empty: a response is expected
  };
  // An HTTP error status is still a response: the status is passed on and the error stays empty.
  // When no complete response is accepted, the status is 0 and the error gives the reason; the
  // last body is 4096 bytes against a cap of 1024.
  const Case cases[] = {
      {"server error is a response", {500, "Internal Server Error", {}, 0ms}, 2000ms, 500, ""},
      {"not found is a response", {404, "", {}, 0ms}, 2000ms, 404, ""},
      {"slow server times out", {200, "late", {}, 3000ms}, 200ms, 0, "timed out"},
      {"body over the cap", {200, std::string(4096, 'b'), {}, 0ms}, 2000ms, 0, "response too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestServer server([&](const TestServer::Received&) { return c.reply; });
    auto options = Options();
    options.maxResponseBytes = 1024;
    HttpClient client(options);
    auto start = std::chrono::steady_clock::now();
    HttpResponse response = Fetch(client, server.Url("/"), "x", c.timeout);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.error, c.error);
    // Below the slow server's 3000 ms, so waiting for the reply instead of giving up at 200 ms
    // would fail. The time is taken before the server is destroyed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  int port;
  {
    // The port belonged to a server that has just closed, so it is a valid number on which most
    // likely nothing listens.
    TestServer server(Echo);
    port = server.Port();
  }
  HttpClient client(Options());
  HttpResponse response = Fetch(client, "http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_FALSE(response.Received());
  EXPECT_EQ(response.status, 0);
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, TlsToAPlainServerFails) {
  TestServer server(Echo);
  HttpClient client(Options());
  // The server waits for a blank line that a TLS handshake does not normally contain. The failure
  // may therefore come only from the timeout, which is kept short.
  HttpResponse response =
      Fetch(client, "https://127.0.0.1:" + std::to_string(server.Port()) + "/", "x", 300ms);
  EXPECT_FALSE(response.Received());
}

TEST(HttpClientUrl, SchemeRule) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://ab12.playfabapi.com/Client/LoginWithCustomID", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},
      {"http://LOCALHOST:1/", true},
      {"http://[::1]:9/", true},
      {"http://example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"", false},
      {"not a url", false},
      {"https://", false},
      {"https://example.com/\r\nHost: x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
}

TEST_F(HttpClientTest, RefusedRequestsFailWithoutTraffic) {
  TestServer server(Echo);
  HttpClient client(Options());
  HttpResponse plain = Fetch(client, "http://example.com/");
  EXPECT_FALSE(plain.Received());
  std::optional<HttpResponse> injected;
  // The URL is allowed, so the header is the only possible cause. Its line break would otherwise
  // end the value and begin a second header.
  client.Post(server.Url("/"), {{"X-Bad", "a\r\nInjected: 1"}}, "", 1000ms,
              [&](const HttpResponse& response) { injected = response; });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return injected.has_value(); }));
  EXPECT_EQ(injected->error, "malformed request header");
  // Zero requests proves that the refusal came before anything was sent.
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(HttpClientTest, Redirects) {
  TestServer server([](const TestServer::Received& received) -> TestServer::Reply {
    if (received.path == "/found") return {302, "", {{"Location", "/target"}}, 0ms};
    if (received.path == "/temporary") return {307, "", {{"Location", "/target"}}, 0ms};
    if (received.path == "/loop") return {302, "", {{"Location", "/loop"}}, 0ms};
    if (received.path == "/outside") return {302, "", {{"Location", "http://example.com/"}}, 0ms};
    return Echo(received);
  });
  HttpClient client(Options());
  struct Case {
    const char* path;
    const char* body;
    const char* error;
  };
  // After a 302 the POST becomes a GET without a body, while a 307 repeats the method and the
  // body. "/loop" points at itself until the client gives up. "/outside" leads to plain http on
  // another host, so the URL rule has to hold for redirect targets too.
  const Case cases[] = {
      {"/found", "GET /target ", ""},
      {"/temporary", "POST /target payload", ""},
      {"/loop", "", "too many redirects"},
      {"/outside", "", "redirect to a URL that is not allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse response = Fetch(client, server.Url(c.path), "payload");
    EXPECT_EQ(response.error, c.error);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST_F(HttpClientTest, ConcurrencyIsBounded) {
  TestServer server([](const TestServer::Received& received) {
    auto reply = Echo(received);
    // Holds each request open long enough to overlap with others, so a client that ignored the
    // bound of 2 would be seen with a higher count.
    reply.delay = 50ms;
    return reply;
  });
  auto options = Options();
  options.maxConcurrent = 2;
  HttpClient client(options);
  int done = 0;
  for (int i = 0; i < 6; ++i)
    client.Post(server.Url("/"), {}, "", 5000ms, [&](const HttpResponse& response) {
      EXPECT_EQ(response.status, 200);
      ++done;
    });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return done == 6; }));
  EXPECT_LE(server.MaxConcurrent(), 2);
  EXPECT_EQ(server.Requests(), 6);
}

TEST_F(HttpClientTest, FullQueueFailsAtOnce) {
  TestServer server([](const TestServer::Received& received) {
    auto reply = Echo(received);
    reply.delay = 100ms;
    return reply;
  });
  auto options = Options();
  options.maxQueued = 2;
  HttpClient client(options);
  std::vector<HttpResponse> results;
  for (int i = 0; i < 3; ++i)
    client.Post(server.Url("/"), {}, "", 5000ms,
                [&](const HttpResponse& response) { results.push_back(response); });
  ASSERT_TRUE(PumpUntil(dispatcher, [&] { return results.size() == 3; }));
  // The refused request is answered first although it was posted last, because it needs no server,
  // while the other two take at least 100 ms.
  EXPECT_EQ(results[0].error, "too many HTTP requests in flight");
  EXPECT_EQ(results[1].status, 200);
  EXPECT_EQ(results[2].status, 200);
}

TEST_F(HttpClientTest, DestroyingCancelsWithoutWaitingOrCallingBack) {
  TestServer server([](const TestServer::Received& received) {
    auto reply = Echo(received);
    reply.delay = 10s;
    return reply;
  });
  int called = 0;
  auto start = std::chrono::steady_clock::now();
  {
    auto options = Options();
    options.maxConcurrent = 1;
    HttpClient client(options);
    for (int i = 0; i < 3; ++i)  // one running, two queued
      client.Post(server.Url("/"), {}, "", 30s, [&](const HttpResponse&) { ++called; });
    // Makes sure that one request has reached the server, so the client is destroyed in the middle
    // of a transfer with the other two still queued.
    PumpUntil(
        dispatcher, [&] { return server.Requests() == 1; }, 2000ms);
  }
  // Far below the 10-second reply and the 30-second timeout, so the destructor must have broken
  // off the running transfer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // A callback that had been queued in spite of the cancellation would run here and be counted.
  dispatcher.Drain();
  EXPECT_EQ(called, 0);
  server.Stop();
}

}  // namespace
}  // namespace engine
