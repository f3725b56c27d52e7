/*
 * Looks up a time server's address and trades one UDP packet with it. Both calls block the calling
 * thread up to a time limit, and a bad address, a failed send or silence comes back as an empty
 * result.
 */
#include "game/core/UdpNtpTransport.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include "engine/platform/SocketAddress.h"
#include "engine/platform/UdpSocket.h"

namespace OVFramework::Core::Ntp {

std::optional<std::string> UdpNtpTransport::Resolve(std::string_view host) {
  if (auto numeric = engine::SocketAddress::Parse(host, 0)) return numeric->Ip();
  // Shared with the callback, because the wait below can time out and return first; a late answer
  // then still has a live promise to fill.
  auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
  auto future = answer->get_future();
  engine::UdpSocket::ResolveHostAsync(
      std::string(host), [answer](std::optional<engine::SocketAddress> address) {
        answer->set_value(address ? std::optional<std::string>(address->Ip()) : std::nullopt);
      });
  // Must not run on the main thread: the answer is delivered there, so waiting would hold it back
  // until the time limit.
  if (future.wait_for(std::chrono::milliseconds(LookUpTimeoutMs)) != std::future_status::ready)
    return std::nullopt;
  return future.get();
}

std::optional<std::array<std::uint8_t, 48>> UdpNtpTransport::Exchange(
    const std::string& address, int port, std::span<const std::uint8_t, 48> request, int timeoutMs) {
  if (port <= 0 || port > 65535) return std::nullopt;
  auto to = engine::SocketAddress::Parse(address, static_cast<std::uint16_t>(port));
  if (!to) return std::nullopt;
  engine::UdpSocket socket;
  if (!socket.Open(to->Family())) return std::nullopt;
  if (!socket.SendTo(request, *to)) return std::nullopt;
  auto datagram = socket.Receive(std::chrono::milliseconds(timeoutMs));
  // Only the server's own answer of at least a whole SNTP packet is taken.
  if (!datagram || datagram->bytes.size() < 48 || !(datagram->from == *to)) return std::nullopt;
  // A longer datagram is cut to its first 48 bytes.
  std::array<std::uint8_t, 48> answer{};
  std::copy_n(datagram->bytes.begin(), 48, answer.begin());
  return answer;
}

}  // namespace OVFramework::Core::Ntp
