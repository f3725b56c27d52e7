/*
 * Exercises UdpSocket and SocketAddress over the loopback interface: traffic in both directions,
 * timeouts, refused misuse, port ownership, address parsing and host look-up. Sockets bind to port
 * 0 and the tests read the assigned port back through LocalAddress, so no fixed port has to be
 * free. The fixture captures the log, which lets tests check what is reported as well as what
 * stays quiet. Look-up answers arrive only when the default dispatcher is drained, so those tests
 * drain it themselves.
 */
#include "engine/platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "tests/engine/platform/Bytes.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// The capture member is constructed before SetUp and destroyed after TearDown, so it spans the
// whole test body while console output is off.
class UdpSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }

  // A socket bound to the loopback address on a port the system picks; nullopt when the family is not
  // available here (IPv6 in some containers).
  static std::optional<UdpSocket> BoundLoopback(IpFamily family) {
    UdpSocket socket;
    // Order matters: the short-circuit keeps Bind from running on a socket that failed to open,
    // which would add a "not open" line to the captured log.
    if (!socket.Open(family) || !socket.Bind(SocketAddress::Loopback(family, 0))) return std::nullopt;
    // The local is moved into the optional, so the open socket changes owner instead of closing on
    // return.
    return socket;
  }

  // Drains the default dispatcher until `done` or a generous deadline; the look-up thread needs no more
  // than /etc/hosts.
  static void DrainUntil(const bool& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // A plain bool is enough here: the callback that sets it runs inside Drain, on this same
    // thread.
    while (!done && std::chrono::steady_clock::now() < deadline) {
      MainThreadDispatcher::Default().Drain();
      std::this_thread::yield();
    }
  }

  LogCapture log;
};

TEST_F(UdpSocketTest, SendsAndReceivesOnLoopbackBothWays) {
  for (IpFamily family : {IpFamily::V4, IpFamily::V6}) {
    auto server = BoundLoopback(family);
    auto client = BoundLoopback(family);
    if (!server || !client) {
      // Only IPv6 may be missing. An IPv4 failure stops the test here instead of being skipped.
      ASSERT_EQ(family, IpFamily::V6) << "IPv4 loopback must work";
      continue;  // no IPv6 here
    }
    auto serverAddress = server->LocalAddress();
    auto clientAddress = client->LocalAddress();
    ASSERT_TRUE(serverAddress && clientAddress);
    // The bind asked for port 0, so a nonzero value shows that LocalAddress reports the port the
    // system assigned.
    ASSERT_NE(serverAddress->Port(), 0);
    EXPECT_EQ(serverAddress->Family(), family);

    const auto ping = test::FromText("ping");
    ASSERT_TRUE(client->SendTo(ping, *serverAddress));
    auto got = server->Receive(5s);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, ping);
    // The client is bound to the loopback address explicitly, so the sender seen by the server
    // must equal the client's own LocalAddress.
    EXPECT_EQ(got->from, *clientAddress);

    // Reply to whoever sent it; an empty datagram is still a datagram.
    ASSERT_TRUE(server->SendTo({}, got->from));
    auto reply = client->Receive(5s);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->bytes.empty());
    EXPECT_EQ(reply->from, *serverAddress);
  }
}

TEST_F(UdpSocketTest, LargestDatagramArrivesWhole) {
  auto server = BoundLoopback(IpFamily::V4);
  auto client = BoundLoopback(IpFamily::V4);
  ASSERT_TRUE(server && client);
  std::vector<std::uint8_t> big(65507);  // 65535 minus the IPv4 and UDP headers
  // Neighbouring bytes differ and the pattern repeats only every 256 bytes (index 9 gives 279,
  // stored as 23), so a cut or slightly shifted payload fails the comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(client->SendTo(big, *server->LocalAddress()));
  auto got = server->Receive(5s);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->bytes, big);
}

TEST_F(UdpSocketTest, ReceiveTimesOutQuietlyWhenNothingComes) {
  auto socket = BoundLoopback(IpFamily::V4);
  ASSERT_TRUE(socket);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(socket->Receive(10ms));
  // Only the lower bound is checked; a busy machine may return much later than 10 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 10ms);
  // Zero and negative timeouts also come back empty, and none of the three timeouts may log
  // anything.
  EXPECT_FALSE(socket->Receive(0ms));
  EXPECT_FALSE(socket->Receive(-5ms));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UdpSocketTest, MisuseIsRefusedAndLogged) {
  UdpSocket socket;
  EXPECT_FALSE(socket.IsOpen());
  EXPECT_FALSE(socket.SendTo(test::FromText("x"), SocketAddress::Loopback(IpFamily::V4, 9)));
  EXPECT_FALSE(socket.Receive(0ms));
  EXPECT_FALSE(socket.Bind(SocketAddress::Any(IpFamily::V4, 0)));
  EXPECT_FALSE(socket.LocalAddress());
  // The three lines come from SendTo, Receive and Bind.
  EXPECT_EQ(log.Count("not open"), 3);  // LocalAddress is a query and stays quiet

  log.Clear();
  ASSERT_TRUE(socket.Open(IpFamily::V4));
  EXPECT_FALSE(socket.Bind(SocketAddress::Loopback(IpFamily::V6, 0)));
  EXPECT_FALSE(socket.SendTo(test::FromText("x"), SocketAddress::Loopback(IpFamily::V6, 9)));
  EXPECT_EQ(log.Count("wrong family"), 2);

  // A second bind of the same socket fails in the kernel and says why.
  ASSERT_TRUE(socket.Bind(SocketAddress::Loopback(IpFamily::V4, 0)));
  // The new request is for port 0 again, so the refusal comes from the socket being bound already,
  // not from a port clash.
  EXPECT_FALSE(socket.Bind(SocketAddress::Loopback(IpFamily::V4, 0)));
  EXPECT_TRUE(log.Contains("Cannot bind", LogLevel::Error));
}

TEST_F(UdpSocketTest, ClosingReleasesThePortAndMovesTransferOwnership) {
  auto first = BoundLoopback(IpFamily::V4);
  ASSERT_TRUE(first);
  // Copied before the move, because `first` is closed afterwards and has no address to give.
  const SocketAddress address = *first->LocalAddress();

  UdpSocket moved = std::move(*first);
  EXPECT_FALSE(first->IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.LocalAddress(), address);

  {
    UdpSocket rival;
    ASSERT_TRUE(rival.Open(IpFamily::V4));
    // Shows that the move kept the port bound: a second socket cannot take it until `moved`
    // closes.
    EXPECT_FALSE(rival.Bind(address));  // still held by `moved`
  }
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  UdpSocket again;
  ASSERT_TRUE(again.Open(IpFamily::V4));
  EXPECT_TRUE(again.Bind(address));

  { UdpSocket scoped = std::move(again); }  // destroyed here
  UdpSocket third;
  ASSERT_TRUE(third.Open(IpFamily::V4));
  EXPECT_TRUE(third.Bind(address));
}

TEST_F(UdpSocketTest, SocketAddressParsesNumericAddressesOnly) {
  auto v4 = SocketAddress::Parse("127.0.0.1", 5000);
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->Family(), IpFamily::V4);
  EXPECT_EQ(v4->ToString(), "127.0.0.1:5000");
  EXPECT_EQ(*v4, SocketAddress::Loopback(IpFamily::V4, 5000));
  EXPECT_NE(*v4, SocketAddress::Loopback(IpFamily::V4, 5001));

  auto v6 = SocketAddress::Parse("::1", 443);
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->Family(), IpFamily::V6);
  EXPECT_EQ(v6->ToString(), "[::1]:443");
  EXPECT_EQ(v6->Ip(), "::1");
  EXPECT_EQ(*v6, SocketAddress::Loopback(IpFamily::V6, 443));
  EXPECT_NE(*v6, *v4);

  v6->SetPort(80);
  EXPECT_EQ(v6->Port(), 80);
  EXPECT_EQ(SocketAddress::Any(IpFamily::V4, 7).ToString(), "0.0.0.0:7");

  using namespace std::string_view_literals;
  for (std::string_view bad : {""sv, "localhost"sv, "256.0.0.1"sv, "1.2.3.4.5"sv, "1.2.3.4\0junk"sv, "::g"sv,
                               " 127.0.0.1"sv, "[::1]"sv}) {
    EXPECT_FALSE(SocketAddress::Parse(bad, 1)) << bad;
  }
}

TEST_F(UdpSocketTest, ResolvesLocalhostOnAWorkerAndAnswersOnTheMainThread) {
  // Makes this thread the one IsMainThread answers true for, which the callback checks below.
  MainThreadDispatcher::MarkMainThread();
  bool done = false;
  bool onMain = false;
  std::optional<SocketAddress> found;
  UdpSocket::ResolveHostAsync("localhost", [&](std::optional<SocketAddress> address) {
    onMain = MainThreadDispatcher::IsMainThread();
    found = address;
    done = true;
  });
  // Holds even if the worker has already finished, since its answer waits in the queue until
  // Drain.
  EXPECT_FALSE(done);  // never called from inside ResolveHostAsync
  DrainUntil(done);
  ASSERT_TRUE(done);
  EXPECT_TRUE(onMain);
  ASSERT_TRUE(found);
  const std::string ip = found->Ip();
  // localhost may resolve to either family, so both are accepted and the sockets below use
  // whichever came back.
  EXPECT_TRUE(ip.starts_with("127.") || ip == "::1") << ip;

  // The answer is usable as is once it has a port.
  auto server = BoundLoopback(found->Family());
  ASSERT_TRUE(server);
  found->SetPort(server->LocalAddress()->Port());
  UdpSocket client;
  ASSERT_TRUE(client.Open(found->Family()));
  ASSERT_TRUE(client.SendTo(test::FromText("hi"), *found));
  EXPECT_TRUE(server->Receive(5s));
}

TEST_F(UdpSocketTest, MalformedHostNamesAreRefusedWithoutALookUp) {
  MainThreadDispatcher::MarkMainThread();
  // The last name has 254 characters, one more than the 253 a DNS name may have in text form.
  for (std::string bad : {std::string(), std::string("bad host"), std::string("evil\n.example"),
                          std::string("a/b"), std::string(254, 'a')}) {
    log.Clear();
    int calls = 0;
    // Starts with a value, so finding it empty later proves the callback was handed nullopt.
    std::optional<SocketAddress> found = SocketAddress::Loopback(IpFamily::V4, 1);
    UdpSocket::ResolveHostAsync(bad, [&](std::optional<SocketAddress> address) {
      ++calls;
      found = address;
    });
    // Delivered through the dispatcher like any answer, but queued at once: no thread was involved.
    EXPECT_EQ(calls, 0);
    // A single Drain with no waiting must be enough, unlike the real look-up above.
    MainThreadDispatcher::Default().Drain();
    EXPECT_EQ(calls, 1) << bad;
    EXPECT_FALSE(found) << bad;
    EXPECT_TRUE(log.Contains("malformed host name", LogLevel::Warning));
  }
}

}  // namespace
}  // namespace engine
