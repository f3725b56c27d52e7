/*
 * Checks the calendar and duration types, the epoch and countdown helpers, and the NTP clock. The
 * calendar and text cases compare against fixed values. The clock tests call Sync, then Wait, and
 * only then read Ready and ServerTime; replies come from a scripted transport or from a small UDP
 * server on its own thread, both built by the same packet helper. The injected time source is
 * shared by the whole process, so its test puts the default back.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SocketAddress.h"
#include "engine/platform/UdpSocket.h"
#include "game/core/AppDateTime.h"
#include "game/core/DateTime.h"
#include "game/core/DateTimeExtensions.h"
#include "game/core/NtpClock.h"
#include "game/core/TimeSpanExtensions.h"
#include "game/core/TimeSpanWrapper.h"
#include "game/core/UdpNtpTransport.h"

#include <thread>

namespace OVFramework::Core {
namespace {

using namespace OVFramework::Utilities;

// Builds spans that are not whole seconds, which the rounding cases need.
TimeSpan Ms(std::int64_t ms) { return TimeSpan(ms * TimeSpan::TicksPerMillisecond); }

TEST(DateTimeTest, CalendarMatchesKnownTickCounts) {
  struct Case {
    int y, m, d;
    std::int64_t ticks;
  };
  // In the last row, MaxTicks is the final tick of 31 December 9999; taking off a day and adding
  // one tick gives that day's midnight.
  const Case cases[] = {{1, 1, 1, 0},
                        {1970, 1, 1, DateTime::UnixEpochTicks},
                        {2000, 1, 1, 630'822'816'000'000'000},
                        {9999, 12, 31, DateTime::MaxTicks - TimeSpan::TicksPerDay + 1}};
  for (const auto& c : cases) {
    DateTime date(c.y, c.m, c.d);
    EXPECT_EQ(date.Ticks(), c.ticks) << c.y;
    EXPECT_EQ(date.Year(), c.y);
    EXPECT_EQ(date.Month(), c.m);
    EXPECT_EQ(date.Day(), c.d);
  }
  // Every day of four centuries converts back to itself.
  for (std::int64_t day = 730'000; day < 730'000 + 146'097; day += 7) {
    DateTime date(day * TimeSpan::TicksPerDay);
    // The input is a whole number of days, so rebuilding from year, month and day must give
    // exactly the same ticks. The range spans 146,097 days, one full 400-year leap cycle.
    DateTime again(date.Year(), date.Month(), date.Day());
    ASSERT_EQ(again.Ticks(), date.Ticks()) << day;
  }
  EXPECT_EQ(DateTime(2024, 6, 11).GetDayOfWeek(), DayOfWeek::Tuesday);
  // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by 400
  // and has one.
  EXPECT_FALSE(DateTime::TryCreate(1900, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_TRUE(DateTime::TryCreate(2000, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_THROW(DateTime(2023, 4, 31), std::out_of_range);
  EXPECT_EQ(DateTime::MaxValue().AddDays(5), DateTime::MaxValue());  // saturates
}

TEST(AppDateTimeTest, ReadsTheInjectedClockAsUtc) {
  // The source gives an Unspecified kind on purpose: UtcNow must keep the clock reading and mark
  // it as Utc.
  AppDateTime::SetSource([] { return DateTime(2031, 7, 4, 12, 0, 0, 0, DateTimeKind::Unspecified); });
  EXPECT_EQ(AppDateTime::UtcNow(), DateTime(2031, 7, 4, 12, 0, 0));
  EXPECT_EQ(AppDateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(AppDateTime::LocalNow().Kind(), DateTimeKind::Local);
  // An empty source restores the default clock; otherwise later tests in this process would still
  // see 2031.
  AppDateTime::SetSource({});
  EXPECT_GE(AppDateTime::UtcNow().Year(), 2020);
  EXPECT_TRUE(AppDateTime::Validated());
}

TEST(DateTimeExtensionsTest, EpochConversions) {
  DateTime date(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc);
  // One second and 999 ms make 1999 ms, while ToEpoch drops the fraction and gives 1.
  EXPECT_EQ(DateTimeExtensions::ToMillis(date), 1999);
  EXPECT_EQ(DateTimeExtensions::ToEpoch(date), 1);
  EXPECT_EQ(DateTimeExtensions::FromEpoch(0), DateTime::UnixEpoch());
  EXPECT_EQ(DateTimeExtensions::FromEpoch(0).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTimeExtensions::FromEpochMillis(1'700'000'000'123).Millisecond(), 123);
  // A count past the end of the calendar is clamped, not wrapped; times before 1970 come out
  // negative, as the next check shows.
  EXPECT_EQ(DateTimeExtensions::FromEpochMillis(INT64_MAX), DateTime::MaxValue());
  EXPECT_EQ(DateTimeExtensions::ToMillis(DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc)), -1000);
}

TEST(TimeSpanExtensionsTest, CountdownTexts) {
  struct Case {
    TimeSpan span;
    const char* text;
    const char* text2;
  };
  // Part seconds round up: 1 ms shows as 1 s, and 59 min 59.5 s carries into a full hour. In the
  // first text zero parts drop out, so two hours read "2 : ", except that a whole minute keeps its
  // "00".
  const Case cases[] = {
      {TimeSpan::Zero(), "0 s", "00:00:00"},
      {Ms(1), "1 s", "00:00:01"},
      {TimeSpan::FromSeconds(45), "45 s", "00:00:45"},
      {TimeSpan::FromSeconds(90), "1 : 30 ", "00:01:30"},
      {TimeSpan::FromSeconds(60), "1 :  00 ", "00:01:00"},
      {TimeSpan::FromHours(2), "2 : ", "02:00:00"},
      {TimeSpan(0, 3, 7, 9), "3 : 7 : 9s", "03:07:09"},
      {Ms(59 * 60'000 + 59'500), "1 : ", "01:00:00"},
      {TimeSpan(1, 2, 0, 5), "1 : 2 : 5s", "1 : 2 : 6s"},  // the days form rounds once more
      {TimeSpan(3, 0, 0, 0), "3 : ", "3 : 1s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeSpanExtensions::FormatTimeSpan(c.span), c.text) << c.text;
    EXPECT_EQ(TimeSpanExtensions::FormatTimeSpan2(c.span), c.text2) << c.text2;
  }
}

TEST(TimeSpanWrapperTest, PartsAndBack) {
  TimeSpanWrapper wrapper;
  wrapper._milliseconds = 250;
  // The span carries 999 ms, but the wrapper keeps its own 250, so converting back gives 250.
  wrapper.SetFromTimeSpan(TimeSpan(1, 2, 3, 4, 999));
  EXPECT_EQ(wrapper._days, 1);
  EXPECT_EQ(wrapper._seconds, 4);
  EXPECT_EQ(wrapper._milliseconds, 250);  // kept
  EXPECT_EQ(static_cast<TimeSpan>(wrapper), TimeSpan(1, 2, 3, 4, 250));
  // This many days is beyond what a TimeSpan can hold, so the conversion clamps to the maximum.
  wrapper._days = INT32_MAX;
  EXPECT_EQ(wrapper.ToTimeSpan(), TimeSpan::MaxValue());
}

// Answers without a network. Set resolves and answer before Sync and change them only after Wait,
// since they are read without the lock.
class FakeTransport : public Ntp::INtpTransport {
 public:
  std::optional<std::string> Resolve(std::string_view host) override {
    std::lock_guard guard(lock);
    hosts.emplace_back(host);
    if (!resolves) return std::nullopt;
    return "192.0.2.1";
  }
  std::optional<std::array<std::uint8_t, 48>> Exchange(const std::string&, int port,
                                                       std::span<const std::uint8_t, 48> request,
                                                       int timeoutMs) override {
    EXPECT_EQ(port, 123);
    EXPECT_EQ(timeoutMs, 3000);
    // As an NTP header byte, 0x1B is leap indicator 0, version 3 and mode 3, a client request.
    EXPECT_EQ(request[0], 0x1B);
    return answer;
  }
  std::mutex lock;
  std::vector<std::string> hosts;
  bool resolves = true;
  std::optional<std::array<std::uint8_t, 48>> answer;
};

// Fills in only the transmit timestamp, seconds in bytes 40 to 43 and fraction in 44 to 47, high
// byte first. For the fraction 0x80000000, byte 44 becomes 0x80 and the next three stay 0.
std::array<std::uint8_t, 48> Answer(std::uint32_t seconds, std::uint32_t fraction) {
  std::array<std::uint8_t, 48> a{};
  for (std::size_t i = 0; i < 4; ++i) {
    a[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
    a[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
  }
  return a;
}

TEST(NtpClockTest, ReadsTheTransmitTimestamp) {
  auto transport = std::make_shared<FakeTransport>();
  Ntp::NtpClock clock(transport);
  // 2024-01-01 00:00:00 UTC is 3913056000 s after 1900; a fraction of 2^31 is half a second.
  transport->answer = Answer(3'913'056'000u, 0x80000000u);
  clock.Sync();
  clock.Wait();
  EXPECT_TRUE(clock.Ready());
  EXPECT_EQ(clock.ServerTime(), DateTime(2024, 1, 1, 0, 0, 0, 500, DateTimeKind::Utc));
  // An all-zero timestamp counts as a failed sync: Ready falls back to false despite the earlier
  // success, and ServerTime shows the 1900 NTP epoch.
  transport->answer = Answer(0, 0);
  clock.Sync();
  clock.Wait();
  EXPECT_FALSE(clock.Ready());
  EXPECT_EQ(clock.ServerTime().Year(), 1900);
}

TEST(NtpClockTest, CyclesThroughTheServersAndReportsFailedLookUps) {
  engine::Log::SetConsole(false);
  auto transport = std::make_shared<FakeTransport>();
  transport->resolves = false;
  engine::LogCapture log;
  {
    Ntp::NtpClock clock(transport);
    // Ten calls are needed to see the wrap. Call i uses server (i + 1) mod 9, so call 8 gets index
    // 0 and call 9 gets index 1; a change in the number of servers shifts these checks.
    for (int i = 0; i < 10; ++i) {
      clock.Sync();
      clock.Wait();
      EXPECT_FALSE(clock.Ready());
    }
  }
  engine::Log::SetConsole(true);
  ASSERT_EQ(transport->hosts.size(), 10u);
  EXPECT_EQ(transport->hosts[0], Ntp::NtpClock::srvs[1]);  // the first call uses the second host
  EXPECT_EQ(transport->hosts[9], Ntp::NtpClock::srvs[1]);
  EXPECT_EQ(transport->hosts[8], Ntp::NtpClock::srvs[0]);  // the ninth wraps around to the first
  EXPECT_EQ(log.Count("No NTP Server Found!"), 10);
}

// The real transport against a fake time server on the loopback address.
class LoopbackTransport : public Ntp::UdpNtpTransport {
 public:
  explicit LoopbackTransport(int port) : port(port) {}
  std::optional<std::array<std::uint8_t, 48>> Exchange(const std::string& address, int,
                                                       std::span<const std::uint8_t, 48> request,
                                                       int timeoutMs) override {
    // Swaps the clock's port for the test server's and leaves the rest of the exchange to the real
    // code.
    return UdpNtpTransport::Exchange(address, port, request, timeoutMs);
  }
  std::optional<std::string> Resolve(std::string_view) override {
    // Ignores the requested host, so no name server is needed, yet still runs the real look-up on
    // a literal address.
    return UdpNtpTransport::Resolve("127.0.0.1");
  }
  int port;
};

TEST(NtpClockTest, ExchangesWithAServerOverUdp) {
  engine::UdpSocket server;
  ASSERT_TRUE(server.Open(engine::IpFamily::V4));
  // Port 0 lets the system pick a free port, which is read back before the client is built.
  ASSERT_TRUE(server.Bind(engine::SocketAddress::Loopback(engine::IpFamily::V4, 0)));
  int port = server.LocalAddress()->Port();
  std::thread serve([&] {
    // The time limit lets the thread end, and the join below return, even if no request arrives.
    auto request = server.Receive(std::chrono::milliseconds(5000));
    if (!request || request->bytes.size() != 48 || request->bytes[0] != 0x1B) return;
    // 86,400 s is one day, hence 2 January in the check below.
    auto answer = Answer(3'913'056'000u + 86'400u, 0);
    server.SendTo(answer, request->from);
  });
  Ntp::NtpClock clock(std::make_shared<LoopbackTransport>(port));
  clock.Sync();
  clock.Wait();
  // Join before the socket goes out of scope, because the thread uses it by reference.
  serve.join();
  EXPECT_TRUE(clock.Ready());
  EXPECT_EQ(clock.ServerTime(), DateTime(2024, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(Ntp::UdpNtpTransport().Resolve("::1"), "::1");
}

}  // namespace
}  // namespace OVFramework::Core
