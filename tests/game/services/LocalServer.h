#pragma once
// A cpp-httplib server on 127.0.0.1 at a port it picks, run on its own thread for one test.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace servicestest {

class LocalServer {
 public:
  LocalServer() {
    port = server.bind_to_any_port("127.0.0.1");
    server.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  httplib::Server server;
  int port = 0;

 private:
  std::thread thread;
};

}  // namespace servicestest
