/*
 * Checks that random Guids have the right layout and do not repeat, and that the text forms with
 * and without hyphens convert to the same 16 bytes and back. Parsing has to accept those two forms
 * in either letter case and nothing else.
 */
#include "engine/platform/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(Guid, RandomGuidsAreVersion4WithTheRfcVariantAndDistinct) {
  std::set<Guid> seen;
  for (int i = 0; i < 1000; ++i) {
    Guid guid = Guid::NewRandom();
    std::string text = guid.ToString();
    ASSERT_EQ(text.size(), 36u);
    // The groups are 8-4-4-4-12 digits long, which puts the hyphens here. Index 14 then starts the
    // third group and holds the version. Index 19 starts the fourth, whose top two bits are 10, so
    // its digit is 8, 9, a or b.
    for (std::size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ(text[at], '-') << text;
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos) << text;
    EXPECT_TRUE(seen.insert(guid).second) << "repeated " << text;
  }
}

TEST(Guid, FormatsAndParsesBothForms) {
  // Both digits of each byte are the same and the bytes rise in order, so byte 5 must be 0x55; a
  // swapped group would show.
  const Guid guid = *Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(guid.Bytes()[0], 0x00);
  EXPECT_EQ(guid.Bytes()[5], 0x55);
  EXPECT_EQ(guid.Bytes()[15], 0xff);
  EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(guid.ToCompactString(), "00112233445566778899aabbccddeeff");

  EXPECT_EQ(Guid::Parse("00112233445566778899AABBCCDDEEFF"), guid);
  EXPECT_EQ(Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF"), guid);

  Guid random = Guid::NewRandom();
  EXPECT_EQ(Guid::Parse(random.ToString()), random);
  EXPECT_EQ(Guid::Parse(random.ToCompactString()), random);

  EXPECT_TRUE(Guid().IsNil());
  EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(random.IsNil());
}

TEST(Guid, ParseRefusesEverythingElse) {
  // Entries such as "0x11..." and "...ee+f" have exactly 32 characters, so the digits themselves
  // must be checked. A lenient number parser would accept "+f".
  for (std::string_view bad : {
           "",
           "00112233-4455-6677-8899-aabbccddeef",     // one digit short
           "00112233-4455-6677-8899-aabbccddeeff0",   // one too many
           "001122334-455-6677-8899-aabbccddeeff",    // hyphen moved
           "00112233_4455_6677_8899_aabbccddeeff",    // wrong separator
           "00112233-4455-6677-8899-aabbccddeefg",    // not hex
           "{00112233-4455-6677-8899-aabbccddeeff}",  // braces
           " 00112233445566778899aabbccddeeff",
           "00112233445566778899aabbccddee+f",
           "0x112233445566778899aabbccddeeff",
       }) {
    EXPECT_FALSE(Guid::Parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace engine
