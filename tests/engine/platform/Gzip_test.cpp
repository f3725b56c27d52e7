/*
 * Tests Gzip in both directions: it unpacks streams written by the gzip tool, packs data and
 * unpacks it again, and feeds in damaged input. The packed bytes are also inspected directly, so
 * that an error shared by Compress and Decompress cannot hide behind a clean round trip. The log
 * capture in the fixture shows that success is silent and that each refusal leaves an error.
 */
#include "engine/platform/Gzip.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Crc32.h"
#include "tests/engine/platform/Bytes.h"

namespace engine {
namespace {

using test::AsText;
using test::FromHex;

// Written by gzip(1): `printf 'hello, vardosk\n' | gzip -n -9`.
const std::vector<std::uint8_t> kHelloGz =
    FromHex("1f8b0800000000000203cb48cdc9c9d751284b2c4ac92fcee60200c7e23fc10f000000");
// Two members, as `(printf ab | gzip -n; printf cd | gzip -n)` writes them.
const std::vector<std::uint8_t> kTwoMembersGz = FromHex(
    "1f8b08000000000000034b4c02006d48839e02000000"
    "1f8b08000000000000034b4e0100da8fd64502000000");

class GzipTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
  LogCapture log;
};

TEST_F(GzipTest, ReadsWhatGzipWrote) {
  auto hello = Gzip::Decompress(kHelloGz);
  ASSERT_TRUE(hello);
  EXPECT_EQ(AsText(*hello), "hello, vardosk\n");

  // A gzip stream may consist of several members, and their contents are joined. Stopping after
  // the first would give only "ab".
  auto both = Gzip::Decompress(kTwoMembersGz);
  ASSERT_TRUE(both);
  EXPECT_EQ(AsText(*both), "abcd");
}

TEST_F(GzipTest, RoundTripsAndWritesAGzipStream) {
  // The fixed seed gives the same noise on every run. Noise hardly compresses, while the run of
  // 'z' shrinks greatly, so the output is tested both larger and far smaller than the input.
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(100000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {}, {0x42}, test::FromText("hello, vardosk\n"), std::vector<std::uint8_t>(1 << 20, 'z'), noise};
  for (const auto& input : inputs) {
    auto packed = Gzip::Compress(input);
    ASSERT_TRUE(packed);
    // A 10-byte header and an 8-byte trailer, the least a member can have around its data.
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ((*packed)[0], 0x1f);
    EXPECT_EQ((*packed)[1], 0x8b);
    EXPECT_EQ((*packed)[2], 8);  // deflate
    // The trailer holds the CRC-32 and the length, little endian.
    const std::uint8_t* tail = packed->data() + packed->size() - 8;
    // The cast comes before the shift because tail[3] would otherwise be promoted to int, and a
    // byte of 0x80 or more would land in its sign bit.
    std::uint32_t crc = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::uint32_t>(tail[3]) << 24;
    EXPECT_EQ(crc, Crc32::Of(input));
    auto unpacked = Gzip::Decompress(*packed);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*unpacked, input);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GzipTest, SizeCapStopsZipBombsButAllowsExactlyTheCap) {
  // 8 MiB of zeros pack into less than 64 KiB, so the packed size says nothing about the memory
  // needed to unpack.
  auto bomb = Gzip::Compress(std::vector<std::uint8_t>(8 << 20, 0));
  ASSERT_TRUE(bomb);
  ASSERT_LT(bomb->size(), 64u * 1024);

  EXPECT_FALSE(Gzip::Decompress(*bomb, 1 << 20));
  EXPECT_TRUE(log.Contains("limit", LogLevel::Error));

  auto exact = Gzip::Decompress(*bomb, 8 << 20);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 8u << 20);
  EXPECT_FALSE(Gzip::Decompress(*bomb, (8 << 20) - 1));
  // A cap of 0 means no output at all, not "no limit".
  EXPECT_FALSE(Gzip::Decompress(kHelloGz, 0));
}

TEST_F(GzipTest, RefusesCorruptTruncatedAndForeignData) {
  // The helpers take their bytes by value and change the copy, so kHelloGz stays intact for the
  // next case.
  auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
    bytes[at] ^= 0x01;
    return bytes;
  };
  auto cut = [](std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
  };
  auto plus = [](std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
  };
  const std::size_t n = kHelloGz.size();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The header is the first 10 bytes and the trailer the last 8, CRC first. Flipping byte n - 8
  // therefore spoils only the CRC and byte n - 1 only the length, while byte 12 lies in the
  // deflate data between them.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"header only", cut(kHelloGz, 10)},
      {"missing last trailer byte", cut(kHelloGz, n - 1)},
      {"missing trailer", cut(kHelloGz, n - 8)},
      {"wrong magic", flipped(kHelloGz, 0)},
      {"damaged deflate data", flipped(kHelloGz, 12)},
      {"wrong CRC", flipped(kHelloGz, n - 8)},
      {"wrong length", flipped(kHelloGz, n - 1)},
      {"trailing garbage", plus(kHelloGz, {0x00, 0x00})},
      {"plain text", test::FromText("not compressed at all")},
      {"zlib instead of gzip", FromHex("789c4b4c0200012600c4")},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(Gzip::Decompress(c.bytes)) << c.what;
    EXPECT_TRUE(log.Contains("Gzip:", LogLevel::Error)) << c.what;
  }
}

}  // namespace
}  // namespace engine
