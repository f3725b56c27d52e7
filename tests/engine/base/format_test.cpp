/*
 * Checks number and placeholder formatting against tables of a value, a format and the exact text
 * expected, following .NET's rules. ExpectAll formats single values through FormatArg, while
 * Format and FormatArgs are tested on whole strings with numbered items. The two differ on a bad
 * format: a placeholder stays in the text as written, while FormatNumber falls back to the general
 * form.
 */
#include "engine/base/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// T is part of what is tested: the argument's type decides how many digits a float shows and how
// wide a negative hex number is.
template <class T>
struct Case {
  T value;
  const char* format;
  const char* expected;
};

template <class T>
void ExpectAll(const std::vector<Case<T>>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(FormatArg(c.value).ToString(c.format), c.expected)
        << "value " << c.value << " format '" << c.format << "'";
  }
}

TEST(Format, CompositeItems) {
  EXPECT_EQ(Format("{0} kills", 3), "3 kills");
  EXPECT_EQ(Format("{0:00}:{1:00}", 3, 7), "03:07");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("{{0}} is {0}, }}{{", 1), "{0} is 1, }{");
  // A positive width aligns right and a negative one left. A width below the text's length, such
  // as -1 for 42, cuts nothing off.
  EXPECT_EQ(Format("[{0,5}][{0,-5}][{0, 3}][{0 ,-1}]", 42), "[   42][42   ][ 42][42]");
  EXPECT_EQ(Format("[{0,6:N1}]", 1234.5), "[1,234.5]");
  // Width counts characters, not UTF-8 bytes.
  EXPECT_EQ(Format("[{0,6}]", "пуля"), "[  пуля]");
  EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, ArgumentTypes) {
  EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5}", true, false, 'x', std::uint8_t{200}, std::int16_t{-5}, 10ULL),
            "True False x 200 -5 10");
  const std::string owned = "str";
  // A null C string formats as empty text, which is why the result ends in a space.
  EXPECT_EQ(
      Format("{0} {1} {2} {3}", owned, std::string_view("view"), "lit", static_cast<const char*>(nullptr)),
      "str view lit ");
  EXPECT_EQ(Format("{0} {1} {2}", 1.5f, 0.1, 7L), "1.5 0.1 7");
  // Strings and bools ignore number formats, as .NET does.
  EXPECT_EQ(Format("{0:N2} {1:D3}", "abc", true), "abc True");
  EXPECT_EQ(FormatArgs("{0}/{1}/{2}", std::vector<FormatArg>{1, "two", 3.5}), "1/two/3.5");
  EXPECT_EQ(FormatArgs("{0}/{1}", {FormatArg(std::string("only"))}), "only/{1}");
}

TEST(Format, BadPlaceholdersStayLiteralWithoutLogging) {
  LogCapture log;
  // The only argument is a single 5, so index 0 alone is valid. The last row shows that a bad item
  // does not keep its neighbours from being filled.
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"{3}", "{3}"},
      {"a {1} b", "a {1} b"},
      {"{0", "{0"},
      {"{", "{"},
      {"x}y", "x}y"},
      {"{x}", "{x}"},
      {"{ 0}", "{ 0}"},
      {"{-1}", "{-1}"},
      {"{}", "{}"},
      {"{0,}", "{0,}"},
      {"{0,x}", "{0,x}"},
      {"{0;}", "{0;}"},
      {"{0,99999}", "{0,99999}"},
      {"{0:Q}", "{0:Q}"},
      {"{0:C}", "{0:C}"},
      {"{0:F1000}", "{0:F1000}"},
      {"{0{0}}", "{0{0}}"},
      {"{0} {0:Z} {0}", "5 {0:Z} 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, 5), c.expected) << c.format;
  // Formats that exist but not for this type.
  EXPECT_EQ(Format("{0:D2}|{0:X}|{0:00}", 1.5), "{0:D2}|{0:X}|02");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Format, IntegerStandardFormats) {
  // LLONG_MIN has no positive counterpart in its type, so it fails if the sign is removed by plain
  // negation. D counts digits without the sign, so -5 with D3 is -005. P multiplies by 100. E
  // writes at least three exponent digits, G at least two.
  ExpectAll<long long>({
      {5, "D2", "05"},
      {-5, "D3", "-005"},
      {123, "D", "123"},
      {0, "d0", "0"},
      {LLONG_MIN, "D", "-9223372036854775808"},
      {1234567, "N0", "1,234,567"},
      {1234, "N", "1,234.00"},
      {-1234567, "n1", "-1,234,567.0"},
      {123, "N0", "123"},
      {1234, "F", "1234.00"},
      {5, "P0", "500 %"},
      {-12, "p1", "-1,200.0 %"},
      {12345, "E2", "1.23E+004"},
      {12345, "e", "1.234500e+004"},
      {0, "E0", "0E+000"},
      {12345, "G3", "1.23E+04"},
      {12345, "G", "12345"},
      {12345, "G9", "12345"},
      {-7, "", "-7"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {-1, "X", "FFFFFFFFFFFFFFFF"},
  });
  // Too large for a signed 64-bit integer and too long for a double, so all digits survive only if
  // the value stays unsigned.
  EXPECT_EQ(FormatArg(ULLONG_MAX).ToString("N0"), "18,446,744,073,709,551,615");
  // Hex of a negative value is the two's complement at the argument's own width.
  EXPECT_EQ(Format("{0:X} {1:X} {2:X2}", -1, std::int8_t{-1}, std::int16_t{-2}), "FFFFFFFF FF FFFE");
}

TEST(Format, IntegerCustomFormats) {
  // Commas after the last digit place divide by 1000 each: "#,##0,K" turns 1234567 into 1234.567
  // and prints 1,235K. Sections are for positive, negative and zero values. A negative section
  // replaces the minus sign, so -3 gives (3), but an empty one falls back to the first section
  // with the sign kept.
  ExpectAll<long long>({
      {1234567, "#,##0", "1,234,567"},
      {7, "000", "007"},
      {0, "#", ""},
      {0, "0", "0"},
      {1234567, "0,,", "1"},
      {1500000, "0,,.0", "1.5"},
      {1234567, "#,##0,K", "1,235K"},
      {5, "+#;-#;0", "+5"},
      {-5, "+#;-#;0", "-5"},
      {0, "+#;-#;0", "0"},
      {-3, "#;(#)", "(3)"},
      {-3, "#;;zero", "-3"},
      {0, "#;;zero", "zero"},
      {42, "'#'0", "#42"},
      {42, "\"x;y\"0", "x;y42"},
      {42, "\\#0", "#42"},
      {42, "abc", "abc"},
      {-42, "0 'pts'", "-42 pts"},
  });
}

TEST(Format, DoubleGeneralIsShortestRoundTrip) {
  // Plain digits are used up to 15 integer digits, or more if the shortest form needs them all:
  // 1e14 is written out, 1e15 is not, yet 1234567890123456 is. Negative zero loses its sign, and
  // NaN and infinities ignore the format.
  ExpectAll<double>({
      {0.1, "", "0.1"},
      {1.5, "", "1.5"},
      {100.0, "", "100"},
      {-2.5, "G", "-2.5"},
      {0.1 + 0.2, "", "0.30000000000000004"},
      {1e21, "", "1E+21"},
      {1e21, "g", "1e+21"},
      {1e15, "", "1E+15"},
      {1e14, "", "100000000000000"},
      {1234567890123456.0, "", "1234567890123456"},
      {123456789012345678.0, "", "1.2345678901234568E+17"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {5e-324, "", "5E-324"},
      {std::numeric_limits<double>::max(), "R", "1.7976931348623157E+308"},
      {0.0, "", "0"},
      {-0.0, "", "0"},
      {3.14159, "G4", "3.142"},
      {0.000123, "G2", "0.00012"},
      {12345.6, "G3", "1.23E+04"},
      {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
      {std::numeric_limits<double>::infinity(), "N2", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
  });
}

TEST(Format, FloatUsesFloatPrecision) {
  // F10 shows the float's exact value, while the custom format first rounds to 7 significant
  // digits, so 2.675f counts as a true half and goes up to 2.68.
  ExpectAll<float>({
      {0.1f, "", "0.1"},
      {1.0f / 3.0f, "", "0.33333334"},
      {1e7f, "", "1E+07"},
      {16777216.0f, "", "16777216"},
      {0.1f, "F10", "0.1000000015"},
      {2.675f, "0.00", "2.68"},
  });
}

TEST(Format, DoubleStandardFormats) {
  // Halves round away from zero, judged on the double's exact value: 0.125 is a real half and
  // gives 0.13. Rounding comes before grouping and sign, so 999.999 gains a thousands separator
  // and -0.001 loses its minus.
  ExpectAll<double>({
      {3.14159, "F", "3.14"},
      {2.5, "F0", "3"},
      {-1.5, "F0", "-2"},
      {0.25, "F1", "0.3"},
      {0.125, "F2", "0.13"},
      {2.675, "F2", "2.67"},  // the double is 2.67499999...
      {-0.001, "F2", "0.00"},
      {1e20, "F0", "100000000000000000000"},
      {0.1, "F20", "0.10000000000000000555"},
      {1234567.891, "N", "1,234,567.89"},
      {1234567.891, "N0", "1,234,568"},
      {0.5, "N0", "1"},
      {-1234.5, "N1", "-1,234.5"},
      {999.999, "N2", "1,000.00"},
      {0.5, "P0", "50 %"},
      {0.1234, "P", "12.34 %"},
      {0.12345, "P1", "12.3 %"},
      {-0.25, "P0", "-25 %"},
      {12.5, "P0", "1,250 %"},
      {12345.6789, "E", "1.234568E+004"},
      {12345.6789, "e2", "1.23e+004"},
      {0.00012, "E1", "1.2E-004"},
      {0.0, "E", "0.000000E+000"},
  });
}

TEST(Format, DoubleCustomFormats) {
  // An unescaped percent sign multiplies by 100, so 0.256 becomes 26%, while an escaped one is
  // plain text and leaves 1234.5 to round to 1235%. Zeros force a digit and # drops it when it is
  // not needed, so "#.##" prints .5.
  ExpectAll<double>({
      {3.14159, "0.00", "3.14"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {2.675, "0.00", "2.68"},  // custom formats see 15 significant digits
      {2.55, "0.#", "2.6"},
      {2.0, "0.#", "2"},
      {3.14159, "00.00", "03.14"},
      {0.5, "#.##", ".5"},
      {0.005, "0.000", "0.005"},
      {99.96, "0.0", "100.0"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {0.0, "#,##0.00", "0.00"},
      {12.0, "#,##0.00", "12.00"},
      {0.256, "#0%", "26%"},
      {0.5, "0%", "50%"},
      {1234.5, "0\\%", "1235%"},
      {1234.5, "#,##0.0 'm'", "1,234.5 m"},
      {1.5, "+#;-#;0", "+2"},
      {-1.5, "+#;-#;0", "-2"},
      {0.0, "+#;-#;0", "0"},
      {-0.001, "0.00", "0.00"},
      {-0.001, "+0.0;-0.0;zero", "zero"},  // rounds to zero, so the zero section applies
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {0.00001, "0.####", "0"},
  });
}

TEST(Format, FormatNumberHelpers) {
  EXPECT_EQ(FormatNumber(1234567.0, "N0"), "1,234,567");
  EXPECT_EQ(FormatNumber(5LL, "D2"), "05");
  EXPECT_EQ(FormatNumber(5, "D2"), "05");
  // The int keeps its own width, so this gives 8 hex digits and not the 16 of a long long.
  EXPECT_EQ(FormatNumber(-1, "X"), "FFFFFFFF");
  EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
  EXPECT_EQ(FormatNumber(std::uint16_t{65535}, "N0"), "65,535");
  // A format that does not apply gives the general form instead of the format text.
  EXPECT_EQ(FormatNumber(1.5, "D2"), "1.5");
  EXPECT_EQ(FormatNumber(12LL, "Q"), "12");
}

}  // namespace
}  // namespace engine
