// Serves the fake backend for a manual run of the game:
//   fake_backend_server [seconds]   (default 600)
// then start the game with the printed VARDOSK_TITLE_ID and VARDOSK_BACKEND_URL. Ends when stdin closes
// or the time is up.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "tools/fakebackend/FakeBackend.h"

int main(int argc, char** argv) {
  long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
  if (seconds <= 0 || seconds > 24 * 3600) seconds = 600;
  fakebackend::FakeBackend backend;
  if (!backend.Start(std::chrono::seconds(seconds))) {
    std::cerr << "fake backend: no port could be bound\n";
    return 1;
  }
  std::cout << "VARDOSK_TITLE_ID=" << backend.TitleId() << "\nVARDOSK_BACKEND_URL=" << backend.BaseUrl()
            << std::endl;
  static std::atomic<bool> inputClosed{false};
  std::thread([] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    inputClosed = true;
  }).detach();
  while (backend.Running() && !inputClosed) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}
