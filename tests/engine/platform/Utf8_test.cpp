/*
 * Checks UTF-8 validation, repair, decoding, encoding and code point conversion against byte
 * strings written as hex escapes. One table drives IsValid and Sanitize together, and the tests
 * after it cover the byte order mark and the edges of each encoded length.
 */
#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/platform/Bytes.h"

namespace engine {
namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

// A row's expected repair also says whether its input is valid. E2 82 becomes one U+FFFD because
// it is a proper start of a longer sequence, while E0 80 AF becomes three because 80 can never
// follow E0, so each byte stands alone.
struct Case {
  const char* what;
  std::string bytes;
  std::string sanitized;  // equal to bytes when valid
};

// Ill-formed input becomes one U+FFFD per maximal subpart, as the Unicode standard recommends.
const std::vector<Case> kCases = {
    {"empty", "", ""},
    {"ASCII", "abc", "abc"},
    {"two bytes", "\xC3\xA9", "\xC3\xA9"},
    {"three bytes", "\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"four bytes", "\xF0\x90\x8D\x88", "\xF0\x90\x8D\x88"},
    {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"NUL is valid", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"lone continuation", "\x80", kR},
    {"overlong two bytes", "\xC0\x80", kR + kR},
    {"C1 lead", "\xC1\xBF", kR + kR},
    {"overlong three bytes", "\xE0\x80\xAF", kR + kR + kR},
    {"overlong four bytes", "\xF0\x80\x80\xAF", kR + kR + kR + kR},
    {"surrogate", "\xED\xA0\x80", kR + kR + kR},
    {"above U+10FFFF", "\xF4\x90\x80\x80", kR + kR + kR + kR},
    {"F5 lead", "\xF5\x80", kR + kR},
    {"FF", "\xFF", kR},
    {"truncated three-byte sequence", "\xE2\x82", kR},
    {"truncated four-byte sequence before ASCII",
     "\xF0\x9F\x98"
     "A",
     kR + "A"},
    {"two-byte sequence cut by a lead byte", "\xC3\xC3\xA9", kR + "\xC3\xA9"},
    // The example of the Unicode standard (section 3.9, "U+FFFD Substitution of Maximal Subparts").
    {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     "a" + kR + kR + kR + "b" + kR + "c" + kR + kR + "d"},
};

TEST(Utf8, ValidatesAndSanitizesByMaximalSubparts) {
  for (const Case& c : kCases) {
    // The expected validity is derived: input is valid exactly when repair would leave it
    // unchanged.
    EXPECT_EQ(Utf8::IsValid(c.bytes), c.bytes == c.sanitized) << c.what;
    EXPECT_EQ(Utf8::Sanitize(c.bytes), c.sanitized) << c.what;
    // Repaired text must itself pass, since U+FFFD is encoded as an ordinary three-byte character.
    EXPECT_TRUE(Utf8::IsValid(Utf8::Sanitize(c.bytes))) << c.what;
  }
}

TEST(Utf8, DecodeStripsOneLeadingBomOnly) {
  const std::string bom(Utf8::kBom);
  EXPECT_EQ(Utf8::Decode(bom + "text"), "text");
  EXPECT_EQ(Utf8::Decode(bom), "");
  // Only the first mark is removed; the second one stays in the text.
  EXPECT_EQ(Utf8::Decode(bom + bom + "x"), bom + "x");
  EXPECT_EQ(Utf8::Decode("x" + bom), "x" + bom);  // U+FEFF elsewhere is a character
  EXPECT_EQ(Utf8::Decode("\xEF\xBB"), kR);        // a partial BOM is just ill-formed
  // The same rules through the byte overload: the mark goes, the valid C3 A9 stays and the lone FF
  // is replaced.
  EXPECT_EQ(Utf8::Decode(test::FromText(bom + "caf\xC3\xA9\xFF")), "caf\xC3\xA9" + kR);
}

TEST(Utf8, EncodeSanitizesAndOptionallyWritesABom) {
  EXPECT_EQ(test::AsText(Utf8::Encode("caf\xC3\xA9")), "caf\xC3\xA9");
  EXPECT_EQ(test::AsText(Utf8::Encode("caf\xC3\xA9", true)), std::string(Utf8::kBom) + "caf\xC3\xA9");
  // Empty text still gets its mark when one is asked for.
  EXPECT_EQ(test::AsText(Utf8::Encode("", true)), std::string(Utf8::kBom));
  EXPECT_EQ(test::AsText(Utf8::Encode("a\xFF")), "a" + kR);
  // What Encode writes, Decode reads back.
  EXPECT_EQ(Utf8::Decode(Utf8::Encode("\xD0\x9F\xD1\x80\xD0\xB8", true)), "\xD0\x9F\xD1\x80\xD0\xB8");
}

TEST(Utf8, ConvertsCodePoints) {
  // The values sit on both sides of each length change: 0x7F takes one byte and 0x80 two, 0x7FF
  // two and 0x800 three, 0xFFFF three and 0x10000 four.
  const std::u32string points = {U'a', 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
  const std::string text = Utf8::FromCodePoints(points);
  EXPECT_EQ(text, "a\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
  EXPECT_EQ(Utf8::ToCodePoints(text), points);

  // Surrogates and values above 0x10FFFF have no UTF-8 form, so each one turns into a single
  // U+FFFD.
  EXPECT_EQ(Utf8::FromCodePoints(std::u32string{0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF}), kR + kR + kR + kR);
  // The two bytes of the cut sequence yield one replacement code point, matching Sanitize.
  EXPECT_EQ(Utf8::ToCodePoints("a\xE2\x82"), (std::u32string{U'a', Utf8::kReplacement}));

  std::string appended = "x";
  // Append must keep what the string already holds.
  Utf8::Append(appended, 0x20AC);
  EXPECT_EQ(appended, "x\xE2\x82\xAC");
}

}  // namespace
}  // namespace engine
