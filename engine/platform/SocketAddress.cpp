/*
 * Wraps the sockets API's address structures in one value that holds either family. Parse, Any and
 * FromNative fill the storage and its length together, and Loopback builds on Any. The family
 * field in the storage then decides which layout the port, text and comparison code reads.
 */
#include "engine/platform/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>

namespace engine {

std::optional<SocketAddress> SocketAddress::Parse(std::string_view ip, std::uint16_t port) {
  // A NUL would end the C string early and let "1.2.3.4\0junk" through.
  if (ip.empty() || ip.find('\0') != std::string_view::npos) return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps getaddrinfo from listing the same address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICHOST;  // never a name look-up
  addrinfo* found = nullptr;
  // A string_view need not end in a NUL, which getaddrinfo requires.
  std::string text(ip);
  if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  // FromNative copies the bytes, so the list can be freed right after.
  std::optional<SocketAddress> address = FromNative(found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  // No service was passed to getaddrinfo, so the port is still to be filled in.
  if (address) address->SetPort(port);
  return address;
}

SocketAddress SocketAddress::Loopback(IpFamily family, std::uint16_t port) {
  // Any has already set family, length and port; only the address itself is replaced below.
  SocketAddress address = Any(family, port);
  if (family == IpFamily::V4) {
    reinterpret_cast<sockaddr_in&>(address.storage).sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  } else {
    reinterpret_cast<sockaddr_in6&>(address.storage).sin6_addr = in6addr_loopback;
  }
  return address;
}

SocketAddress SocketAddress::Any(IpFamily family, std::uint16_t port) {
  SocketAddress address;
  if (family == IpFamily::V4) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(address.storage);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(INADDR_ANY);
    address.length = sizeof(sockaddr_in);
  } else {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address.storage);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_any;
    address.length = sizeof(sockaddr_in6);
  }
  // Must follow the family assignment, because SetPort picks the structure to write by reading it.
  address.SetPort(port);
  return address;
}

std::optional<SocketAddress> SocketAddress::FromNative(const sockaddr* native, socklen_t length) {
  if (native == nullptr) return std::nullopt;
  SocketAddress address;
  if (native->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    address.length = sizeof(sockaddr_in);
  } else if (native->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    address.length = sizeof(sockaddr_in6);
  } else {
    return std::nullopt;
  }
  // Copies the structure's own size, not the caller's length, which may be larger; the rest of the
  // storage stays zero.
  std::memcpy(&address.storage, native, address.length);
  return address;
}

// Anything but AF_INET6 counts as V4, even zeroed storage, so the factories set the family before
// an address leaves them.
IpFamily SocketAddress::Family() const { return storage.ss_family == AF_INET6 ? IpFamily::V6 : IpFamily::V4; }

std::uint16_t SocketAddress::Port() const {
  if (Family() == IpFamily::V4) return ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
  return ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port);
}

void SocketAddress::SetPort(std::uint16_t port) {
  if (Family() == IpFamily::V4) {
    reinterpret_cast<sockaddr_in&>(storage).sin_port = htons(port);
  } else {
    reinterpret_cast<sockaddr_in6&>(storage).sin6_port = htons(port);
  }
}

std::string SocketAddress::Ip() const {
  char text[NI_MAXHOST] = {};
  // NI_NUMERICHOST formats the address without a reverse DNS query.
  if (getnameinfo(Native(), length, text, sizeof(text), nullptr, 0, NI_NUMERICHOST) != 0) return "?";
  return text;
}

std::string SocketAddress::ToString() const {
  std::string ip = Ip();
  std::string port = std::to_string(Port());
  // The brackets separate the port from the colons inside an IPv6 address.
  return Family() == IpFamily::V6 ? "[" + ip + "]:" + port : ip + ":" + port;
}

bool operator==(const SocketAddress& a, const SocketAddress& b) {
  if (a.Family() != b.Family() || a.Port() != b.Port()) return false;
  if (a.Family() == IpFamily::V4) {
    return reinterpret_cast<const sockaddr_in&>(a.storage).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in&>(b.storage).sin_addr.s_addr;
  }
  const auto& x = reinterpret_cast<const sockaddr_in6&>(a.storage);
  const auto& y = reinterpret_cast<const sockaddr_in6&>(b.storage);
  // The scope counts because fe80::1 on two interfaces can be two different hosts. Comparing
  // fields rather than whole structures leaves the flow label and padding out.
  return std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(in6_addr)) == 0 && x.sin6_scope_id == y.sin6_scope_id;
}

}  // namespace engine
