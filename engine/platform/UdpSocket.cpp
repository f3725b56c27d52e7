/*
 * Owns one datagram socket descriptor and offers sending, receiving with a deadline and host
 * look-up. Open must succeed before Bind, SendTo or Receive, and addresses must match the family
 * it stored. Look-ups need no socket: a detached worker resolves the name and posts the result to
 * the main-thread dispatcher, whose Drain() runs the callback.
 */
#include "engine/platform/UdpSocket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

int Native(IpFamily family) { return family == IpFamily::V4 ? AF_INET : AF_INET6; }

// The allowed set also keeps out NUL, which would cut the name short in c_str(), and '%', so a
// scoped literal such as "fe80::1%2" is refused here although SocketAddress::Parse takes it.
bool IsValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == ':';
  });
}

struct LookupResult {
  std::optional<SocketAddress> address;
  std::string error;  // set when address is empty
};

// Runs on the worker, which logs nothing: it may outlive the log at process exit.
LookupResult Lookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (error != 0) return {std::nullopt, gai_strerror(error)};
  LookupResult result;
  // Stops at the first entry FromNative accepts, keeping the resolver's order of preference.
  for (addrinfo* entry = found; entry != nullptr && !result.address; entry = entry->ai_next)
    result.address = SocketAddress::FromNative(entry->ai_addr, entry->ai_addrlen);
  freeaddrinfo(found);
  if (!result.address) result.error = "no IPv4 or IPv6 address";
  return result;
}

}  // namespace

// The source is left at -1, so its destructor does not close the descriptor that now belongs here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), family(other.family) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    // Releases the socket held so far, which would leak once overwritten. The self-check above
    // keeps a self-move from closing its own socket.
    Close();
    descriptor = std::exchange(other.descriptor, -1);
    family = other.family;
  }
  return *this;
}

bool UdpSocket::Open(IpFamily newFamily) {
  Close();
  // SOCK_CLOEXEC keeps the descriptor from leaking into programs started with exec. On failure the
  // object stays closed, since the old socket is already gone.
  descriptor = ::socket(Native(newFamily), SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (descriptor < 0) {
    Log::Error("Cannot open a UDP socket: {}", std::strerror(errno));
    return false;
  }
  family = newFamily;
  return true;
}

bool UdpSocket::Bind(const SocketAddress& local) {
  if (!IsOpen() || local.Family() != family) {
    Log::Error("Cannot bind a UDP socket to {}: {}", local.ToString(),
               IsOpen() ? "wrong family" : "not open");
    return false;
  }
  if (::bind(descriptor, local.Native(), local.NativeLength()) != 0) {
    Log::Error("Cannot bind a UDP socket to {}: {}", local.ToString(), std::strerror(errno));
    return false;
  }
  return true;
}

std::optional<SocketAddress> UdpSocket::LocalAddress() const {
  if (!IsOpen()) return std::nullopt;
  sockaddr_storage storage{};
  // Goes in as the buffer's capacity and comes back as the address's real size, which FromNative
  // checks.
  socklen_t length = sizeof(storage);
  if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    Log::Error("Cannot read a UDP socket's address: {}", std::strerror(errno));
    return std::nullopt;
  }
  return SocketAddress::FromNative(reinterpret_cast<sockaddr*>(&storage), length);
}

bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, const SocketAddress& to) {
  if (!IsOpen() || to.Family() != family) {
    Log::Error("Cannot send to {}: {}", to.ToString(), IsOpen() ? "wrong family" : "socket not open");
    return false;
  }
  ssize_t sent;
  // An interrupted call has sent nothing, so repeating it cannot duplicate the datagram.
  do {
    // MSG_NOSIGNAL: a socket error must not raise SIGPIPE and end the game.
    sent = ::sendto(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL, to.Native(), to.NativeLength());
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) {
    Log::Error("Cannot send {} bytes to {}: {}", bytes.size(), to.ToString(), std::strerror(errno));
    return false;
  }
  if (static_cast<std::size_t>(sent) != bytes.size()) {
    Log::Error("Sent only {} of {} bytes to {}", sent, bytes.size(), to.ToString());
    return false;
  }
  return true;
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::chrono::milliseconds timeout) {
  if (!IsOpen()) {
    Log::Error("Cannot receive on a UDP socket that is not open");
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  // A fixed point on the steady clock, so retries do not extend the wait and clock changes do not
  // affect it. Negative time-outs act as zero.
  const auto deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  for (;;) {
    // Rounded up: with 0.4 ms left poll gets 1, where truncating to 0 would spin until the
    // deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd entry{descriptor, POLLIN, 0};
    // A negative value would make poll wait forever, hence the floor of 0. The cap of 2^30 ms,
    // about 12 days, fits an int; a longer wait simply goes round the loop again.
    int ready = ::poll(&entry, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      Log::Error("Waiting on a UDP socket failed: {}", std::strerror(errno));
      return std::nullopt;
    }
    if (ready == 0) {
      // poll may wake a little early; the caller was promised the whole time-out.
      if (Clock::now() >= deadline) return std::nullopt;
      continue;
    }

    std::vector<std::uint8_t> buffer(kMaxDatagram);
    sockaddr_storage from{};
    socklen_t fromLength = sizeof(from);
    // MSG_DONTWAIT matters even after poll reported data: if the datagram is gone by now, a
    // blocking read could overrun the deadline.
    ssize_t received = ::recvfrom(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Woken for a datagram that was then dropped (bad checksum): keep waiting out the time-out.
      if (Clock::now() >= deadline) return std::nullopt;
      continue;
    }
    if (received < 0) {
      // e.g. ECONNREFUSED from an ICMP reply to an earlier send.
      Log::Warning("Receiving on a UDP socket failed: {}", std::strerror(errno));
      return std::nullopt;
    }
    auto sender = SocketAddress::FromNative(reinterpret_cast<sockaddr*>(&from), fromLength);
    if (!sender) {
      Log::Warning("Dropped a datagram from an unknown kind of address");
      continue;
    }
    // Trims the full-size buffer to what arrived. An empty datagram is valid and returns a
    // Datagram with no bytes, not nullopt.
    buffer.resize(static_cast<std::size_t>(received));
    return Datagram{std::move(buffer), *sender};
  }
}

void UdpSocket::Close() {
  // Makes repeated calls harmless, as when the destructor follows an explicit Close.
  if (descriptor < 0) return;
  // Linux always releases the descriptor, even when close reports EINTR: never retry.
  ::close(descriptor);
  descriptor = -1;
}

void UdpSocket::ResolveHostAsync(std::string host,
                                 std::function<void(std::optional<SocketAddress>)> callback) {
  if (!callback) {
    Log::Warning("Ignored a host look-up without a callback");
    return;
  }
  if (!IsValidHost(host)) {
    Log::Warning("Refused to resolve a malformed host name");
    // Posted rather than called directly, so the callback never runs before this function returns,
    // whatever the outcome.
    MainThreadDispatcher::Default().Post([callback = std::move(callback)] { callback(std::nullopt); });
    return;
  }
  // Moves its captures out when it runs, so each copy of this closure may be called only once.
  auto deliver = [host, callback](LookupResult result) mutable {
    MainThreadDispatcher::Default().Post(
        [host = std::move(host), callback = std::move(callback), result = std::move(result)] {
          // Logged inside the posted job, so it happens on the main thread and not on the worker.
          if (!result.address) Log::Warning("Cannot resolve {}: {}", host, result.error);
          callback(result.address);
        });
  };
  // getaddrinfo blocks for as long as DNS takes and cannot be cancelled, so the thread is detached; it
  // only touches the dispatcher, which is never destroyed.
  try {
    // The thread gets copies of host and deliver; the originals stay intact for the catch below if
    // it cannot start.
    std::thread([host, deliver]() mutable { deliver(Lookup(host)); }).detach();
  } catch (const std::system_error& error) {
    deliver({std::nullopt, std::string("cannot start a look-up thread: ") + error.what()});
  }
}

}  // namespace engine
