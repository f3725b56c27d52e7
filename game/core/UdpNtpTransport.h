#pragma once
// The time-server client's network: host look-up and one UDP request/answer over the engine's sockets.
#include "game/core/NtpClock.h"

namespace OVFramework::Core::Ntp {

class UdpNtpTransport : public INtpTransport {
 public:
  // Names are looked up through the engine, whose answer arrives on the main thread; a worker waits
  // at most this long for it.
  static constexpr int LookUpTimeoutMs = 5000;

  std::optional<std::string> Resolve(std::string_view host) override;
  std::optional<std::array<std::uint8_t, 48>> Exchange(const std::string& address, int port,
                                                       std::span<const std::uint8_t, 48> request,
                                                       int timeoutMs) override;
};

}  // namespace OVFramework::Core::Ntp
