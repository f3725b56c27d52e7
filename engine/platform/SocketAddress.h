#pragma once
// An IPv4 or IPv6 address with a port, as the socket calls take it.
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class IpFamily { V4, V6 };

class SocketAddress {
 public:
  // Numeric addresses only ("127.0.0.1", "::1", "fe80::1%2"); names go through
  // UdpSocket::ResolveHostAsync. nullopt, not logged, for anything else.
  static std::optional<SocketAddress> Parse(std::string_view ip, std::uint16_t port);
  static SocketAddress Loopback(IpFamily family, std::uint16_t port);
  static SocketAddress Any(IpFamily family, std::uint16_t port);
  // Copies a kernel address; nullopt unless it is AF_INET or AF_INET6 of the right length.
  static std::optional<SocketAddress> FromNative(const sockaddr* address, socklen_t length);

  IpFamily Family() const;
  std::uint16_t Port() const;
  void SetPort(std::uint16_t port);
  // "127.0.0.1:5000", "[::1]:5000".
  std::string ToString() const;
  // Without the port.
  std::string Ip() const;

  const sockaddr* Native() const { return reinterpret_cast<const sockaddr*>(&storage); }
  socklen_t NativeLength() const { return length; }

  friend bool operator==(const SocketAddress& a, const SocketAddress& b);

 private:
  SocketAddress() = default;

  sockaddr_storage storage{};
  socklen_t length = 0;
};

}  // namespace engine
