#pragma once
// A UDP socket for the backend client's small datagrams (time sync, pings). Blocking calls with
// explicit time-outs; one thread at a time per socket.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/SocketAddress.h"

namespace engine {

class UdpSocket {
 public:
  // Largest payload a UDP datagram can carry; Receive never truncates below this.
  static constexpr std::size_t kMaxDatagram = 65535;

  struct Datagram {
    std::vector<std::uint8_t> bytes;
    SocketAddress from;
  };

  // Closed until Open.
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Opens a new socket of the family, closing any previous one. False, logged, on failure.
  bool Open(IpFamily family);
  // Port 0 lets the system pick one; LocalAddress() tells which.
  bool Bind(const SocketAddress& local);
  std::optional<SocketAddress> LocalAddress() const;

  // Sends one datagram; false, logged, unless all of it was handed to the kernel. The address must have
  // the socket's family.
  bool SendTo(std::span<const std::uint8_t> bytes, const SocketAddress& to);

  // Waits up to `timeout` (zero: only checks) for one datagram. nullopt on time-out (not logged, it is
  // the normal case) or on an error (logged).
  std::optional<Datagram> Receive(std::chrono::milliseconds timeout);

  void Close();
  bool IsOpen() const { return descriptor >= 0; }

  // Looks `host` up on a worker thread and calls `callback` on the main thread, from
  // MainThreadDispatcher::Default().Drain(), with the first address found (port 0: set it with
  // SetPort) or nullopt. Host names that are empty, longer than 253 bytes or hold anything but
  // letters, digits, '-', '.', '_' and ':' (for IPv6 literals) are refused without a look-up; the
  // callback is still called, with nullopt, on the main thread. Open the socket with the family of the
  // address that comes back.
  static void ResolveHostAsync(std::string host, std::function<void(std::optional<SocketAddress>)> callback);

 private:
  int descriptor = -1;
  IpFamily family = IpFamily::V4;
};

}  // namespace engine
