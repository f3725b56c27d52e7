/*
 * Fetches the time from one public server per Sync, on a worker thread. Sync clears the ready
 * flag, AcquireServer picks the next host and starts the worker, and the worker resolves the name
 * and calls back into Exchange, which stores the result. Wait joins the worker before another is
 * started and before the object is destroyed, because the worker uses its members.
 */
#include "game/core/NtpClock.h"

#include <exception>

#include "engine/base/Log.h"
#include "game/core/UdpNtpTransport.h"

namespace OVFramework::Core::Ntp {

namespace {

class NoNetwork : public INtpTransport {
 public:
  std::optional<std::string> Resolve(std::string_view) override { return std::nullopt; }
  std::optional<std::array<std::uint8_t, 48>> Exchange(const std::string&, int,
                                                       std::span<const std::uint8_t, 48>, int) override {
    return std::nullopt;
  }
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  // Each byte is widened before the shift, since a promoted int shifted by 24 could run into the
  // sign bit.
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

NtpClock::NtpClock(std::shared_ptr<INtpTransport> transport)
    : transport(transport ? std::move(transport) : std::make_shared<UdpNtpTransport>()) {}

NtpClock::~NtpClock() { Wait(); }

void NtpClock::Wait() {
  if (worker.joinable()) worker.join();
}

DateTime NtpClock::TransmitTime(std::span<const std::uint8_t, 48> answer) {
  std::uint64_t seconds = BigEndian32(answer.data() + 40);
  std::uint64_t fraction = BigEndian32(answer.data() + 44);
  // The fraction counts units of 2^-32 s: 0x80000000 × 1000 >> 32 gives 500 ms. The product fits
  // in 64 bits.
  std::uint64_t millis = seconds * 1000 + ((fraction * 1000) >> 32);
  return DateTime(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)
      .Add(TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond));
}

void NtpClock::Sync() {
  ready.store(false, std::memory_order_release);
  AcquireServer([this](const std::optional<std::string>& address) { Exchange(address); });
}

void NtpClock::AcquireServer(std::function<void(std::optional<std::string>)> complete) {
  m_lastSrv = (m_lastSrv + 1) % static_cast<int>(srvs.size());
  std::string host(srvs[static_cast<std::size_t>(m_lastSrv)]);
  // One exchange at a time: the previous one ends within its time-out.
  Wait();
  try {
    worker = std::thread([this, host, complete = std::move(complete)] {
      std::optional<std::string> address = transport->Resolve(host);
      if (!address) engine::Log::Warning("No NTP Server Found!");
      complete(address);
    });
  } catch (const std::exception& e) {
    engine::Log::Warning("Exception ocurred acquiring ntp server : {}", e.what());
    complete(std::nullopt);
  }
}

void NtpClock::Exchange(const std::optional<std::string>& address) {
  if (!address) return;
  std::array<std::uint8_t, 48> request{};
  request[0] = 0x1B;  // version 3, client mode
  auto answer = transport->Exchange(*address, m_port, request, TimeoutMs);
  if (!answer) return;
  DateTime time = TransmitTime(*answer);
  // Stored before ready, so a reader that sees Ready() return true also sees these ticks. A failed
  // look-up or exchange returns earlier and leaves ready false.
  serverTicks.store(time.Ticks(), std::memory_order_release);
  // An answer with a zero timestamp decodes to 1900 and is not reported as ready.
  ready.store(time.Year() > 2016, std::memory_order_release);
}

}  // namespace OVFramework::Core::Ntp
