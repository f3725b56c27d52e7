#pragma once
// SNTP client that fetches the time from a public time server. Nothing in the game starts it; the
// look-up and the exchange run on a worker thread, and Ready/ServerTime may be read from any thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "game/core/DateTime.h"

namespace OVFramework::Core::Ntp {

// The network under the client, so tests can answer without sockets.
class INtpTransport {
 public:
  virtual ~INtpTransport() = default;
  // The host's first address, or nothing.
  virtual std::optional<std::string> Resolve(std::string_view host) = 0;
  // Sends the request to address:port over UDP and waits up to timeoutMs for a 48-byte answer.
  virtual std::optional<std::array<std::uint8_t, 48>> Exchange(const std::string& address, int port,
                                                               std::span<const std::uint8_t, 48> request,
                                                               int timeoutMs) = 0;
};

class NtpClock {
 public:
  static constexpr std::array<std::string_view, 9> srvs = {
      "0.pool.ntp.org",      "1.pool.ntp.org",   "2.pool.ntp.org", "3.pool.ntp.org", "time.google.com",
      "time.cloudflare.com", "time.windows.com", "time.apple.com", "time.nist.gov"};
  static constexpr int TimeoutMs = 3000;

  // Without a transport it uses the engine's UDP sockets (UdpNtpTransport).
  explicit NtpClock(std::shared_ptr<INtpTransport> transport = nullptr);
  ~NtpClock();  // waits for a running exchange
  NtpClock(const NtpClock&) = delete;
  NtpClock& operator=(const NtpClock&) = delete;

  // Clears Ready, then looks up the next server and runs the exchange with it.
  void Sync();
  // Moves to the next host (so the first call uses the second one) and looks it up on the worker;
  // `complete` receives its first address or nothing.
  void AcquireServer(std::function<void(std::optional<std::string>)> complete);
  // Blocks until the worker has finished (tests).
  void Wait();

  bool Ready() const { return ready.load(std::memory_order_acquire); }
  DateTime ServerTime() const {
    return DateTime(serverTicks.load(std::memory_order_acquire), DateTimeKind::Utc);
  }
  int LastServer() const { return m_lastSrv; }

  // The transmit timestamp of an answer (bytes 40..47) as a UTC date.
  static DateTime TransmitTime(std::span<const std::uint8_t, 48> answer);

 private:
  void Exchange(const std::optional<std::string>& address);

  std::shared_ptr<INtpTransport> transport;
  int m_port = 123;
  int m_lastSrv = 0;
  std::atomic<bool> ready{false};
  std::atomic<std::int64_t> serverTicks{0};
  std::thread worker;
};

}  // namespace OVFramework::Core::Ntp
