/*
 * Pins down the results of the small helper functions: number formatting, weighted picks, random
 * ranges, splines, JSON lookups and package names. The tests do not depend on one another, and the
 * table-driven ones print the failing input beside the mismatch. Code that draws from the shared
 * engine::Random reseeds it before its loops, while the RandomGenerator tests build their own
 * seeded instances, so the draws repeat from run to run. Edge inputs such as empty lists, reversed
 * bounds, NaN and numbers too large for an int sit next to the ordinary ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/base/Random.h"
#include "engine/render/Mesh.h"
#include "game/core/ArrayExtension.h"
#include "game/core/DictionaryExtension.h"
#include "game/core/IntFormattingExtension.h"
#include "game/core/JsonHelper.h"
#include "game/core/LinearUtilities.h"
#include "game/core/LongFormattingExtension.h"
#include "game/core/PackageManager.h"
#include "game/core/RandomGenerator.h"
#include "game/core/RangeFloat.h"
#include "game/core/RangeInt.h"
#include "game/core/SplineUtilities.h"
#include "game/core/StringOrdinalIgnoreCaseComparer.h"

namespace OVFramework::Utilities {
namespace {

// The two formatters differ in how they drop digits, and 1,999,999 is the row that shows it: the
// int version cuts to 1,999K while the long version rounds up to 2,000K. Values keep all their
// digits up to 999,999, and the negative row gets separators but no suffix.
TEST(BigNumberTest, IntTruncatesAndLongRounds) {
  struct Case {
    std::int64_t value;
    const char* asInt;
    const char* asLong;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {999999, "999,999", "999,999"},
      {1000000, "1,000K", "1,000K"},
      {1999999, "1,999K", "2,000K"},
      {2147483647, "2,147M", "2,147M"},
      {-5000000, "-5,000,000", "-5,000,000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntFormattingExtension::FormattedString(static_cast<int>(c.value)), c.asInt) << c.value;
    EXPECT_EQ(LongFormattingExtension::FormattedString(c.value), c.asLong) << c.value;
  }
  EXPECT_EQ(LongFormattingExtension::FormattedString(1'500'000'000'000), "1,500B");
  // INT64_MAX is about 9.223 times 10 to the 18th, so dividing by 10 to the 15th leaves 9,223
  // before the suffix.
  EXPECT_EQ(LongFormattingExtension::FormattedString(INT64_MAX), "9,223Qa");
}

// Zero is accepted and gives an empty string, so the throwing range starts below zero and above
// 3999.
TEST(RomanTest, NumeralsAndRange) {
  struct Case {
    int n;
    const char* roman;
  };
  const Case cases[] = {{0, ""},    {1, "I"},   {4, "IV"},   {9, "IX"},         {14, "XIV"},
                        {40, "XL"}, {90, "XC"}, {400, "CD"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
  for (const auto& c : cases) EXPECT_EQ(IntFormattingExtension::ToRoman(c.n), c.roman) << c.n;
  for (int bad : {4000, -1, INT32_MIN}) {
    try {
      IntFormattingExtension::ToRoman(bad);
      // Reached only if ToRoman did not throw. ADD_FAILURE records that and lets the remaining
      // values run.
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      // The text is matched exactly, so rewording the exception in ToRoman fails here.
      EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
    }
  }
}

// The helper splits a value into result times multiplier, dividing by 1000 until the result has at
// most six digits before the point. 123,456,789 needs one division and gives 123,456.789 with
// multiplier 1000, while 999,999 needs none and keeps multiplier 1.
TEST(FourToSixDigitsTest, ScalesByThousandsAndStopsOnNonFiniteInput) {
  double result = 0, multiplier = 0;
  LongFormattingExtension::GetFourToSixDigitsNumber(123'456'789, result, multiplier);
  EXPECT_DOUBLE_EQ(result, 123'456.789);
  EXPECT_EQ(multiplier, 1000);
  LongFormattingExtension::GetFourToSixDigitsNumber(999'999, result, multiplier);
  EXPECT_EQ(multiplier, 1);
  // In thousands this is 123,456.001, and any fraction at all pushes the ceiling up to 123,457.
  EXPECT_EQ(LongFormattingExtension::CeilingToSix(123'456'001), 123'457'000);
  EXPECT_EQ(LongFormattingExtension::RoundToSix(2'500'500), 2'500'000);          // 2500.5 thousands
  // One division leaves 1,234,500, still seven digits, so a second gives 1,234.5 millions, which
  // goes to the even 1,234.
  EXPECT_EQ(LongFormattingExtension::RoundToSix(1'234'500'000), 1'234'000'000);  // half to even
  // Dividing NaN or infinity by 1000 never makes it smaller, so a loop without a check for them
  // would not end.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    LongFormattingExtension::GetFourToSixDigitsNumber(v, result, multiplier);
    EXPECT_EQ(multiplier, 1);
  }
}

TEST(SampleTest, WeightedWalkNeverFallsOffTheEnd) {
  const std::vector<float> weights = {0.5f, 0.0f, 1.5f};
  struct Case {
    float r;
    int index;
  };
  for (auto c : {Case{0, 0}, Case{0.49f, 0}, Case{0.5f, 2}, Case{1.99f, 2}, Case{2.0f, 2}, Case{5.0f, 2}})
    EXPECT_EQ(ArrayExtension::SampleIndexAt(weights, c.r), c.index) << c.r;
  // With no weight to share out there is nothing to pick, so both an all-zero list and an empty
  // one give -1.
  EXPECT_EQ(ArrayExtension::SampleIndex(std::vector<float>{0, 0}), -1);
  EXPECT_EQ(ArrayExtension::SampleIndex(std::vector<float>{}), -1);
  engine::Random::InitState(3);
  for (int i = 0; i < 200; ++i) {
    int index = ArrayExtension::SampleIndex(weights);
    // Index 1 has weight zero and must not come up in any of the 200 draws.
    EXPECT_TRUE(index == 0 || index == 2) << index;
  }
  // Sample returns a pointer so that an empty list can answer null; callers have to check it
  // before reading.
  EXPECT_EQ(ArrayExtension::Sample(std::vector<int>{}), nullptr);
  std::vector<int> one = {42};
  EXPECT_EQ(*ArrayExtension::Sample(one), 42);
}

// Integer draws leave out the upper bound and float draws may reach it. RandomInt on the float
// range cuts its bounds to whole numbers first, so 1.9 to 4.9 yields 1, 2 or 3.
TEST(RangeTest, BoundsAndZero) {
  engine::Random::InitState(5);
  RangeInt ints(2, 5);
  RangeFloat floats(1.9f, 4.9f);
  for (int i = 0; i < 100; ++i) {
    float v = ints.RandomValue();
    // RandomValue hands the integer back as a float, so comparing it with its floor proves that it
    // is whole.
    EXPECT_TRUE(v >= 2 && v < 5 && v == std::floor(v));
    int n = floats.RandomInt();
    EXPECT_TRUE(n >= 1 && n < 4) << n;
    float f = floats.RandomValue();
    EXPECT_TRUE(f >= 1.9f && f <= 4.9f);
  }
  EXPECT_TRUE(RangeInt().IsZero());
  EXPECT_FALSE(ints.IsZero());
  // NaN has no int value and 3e9 is above the int maximum of 2,147,483,647, so the test asks only
  // that the call returns, not for a certain number.
  RangeFloat broken(std::nanf(""), 3e9f);
  EXPECT_NO_FATAL_FAILURE(broken.RandomInt());
}

TEST(RandomGeneratorTest, SeededSequenceIsFixed) {
  // The first words of seed 1, worked out separately from the seeding rule and the xorshift step.
  Framework::RandomGenerator::XorShift state;
  state.SetSeed(1);
  EXPECT_EQ(state.Next(), 3690984874u);
  EXPECT_EQ(state.Next(), 2346916618u);
  EXPECT_EQ(state.Next(), 2899782266u);

  Framework::RandomGenerator a(1), b(1);
  for (int i = 0; i < 50; ++i) {
    float va = a.Value();
    // Exact float equality is right here, because equal seeds run through the same arithmetic.
    EXPECT_EQ(va, b.Value());
    EXPECT_TRUE(va >= 0 && va < 1);
  }
  EXPECT_EQ(a.Seed(), b.Seed());
  Framework::RandomGenerator c(9), d(9);
  EXPECT_EQ(c.Range(3, 3), 3);  // no draw
  // Proves the point above: had c used up a draw for the empty range, its next value would be d's
  // second one.
  EXPECT_EQ(c.Value(), d.Value());
  for (int i = 0; i < 100; ++i) {
    int up = c.Range(-2, 2);
    EXPECT_TRUE(up >= -2 && up < 2);
    // Reversed bounds count down from the first and still leave out the second, so the results are
    // 2, 1, 0 and -1.
    int down = c.Range(2, -2);
    EXPECT_TRUE(down <= 2 && down > -2);
    int wide = c.Range(INT32_MIN, INT32_MAX);  // the distance does not fit an int
    EXPECT_LT(wide, INT32_MAX);
    float f = c.Range(1.0f, 3.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 3.0f);
  }
  // The state of the global generator is not known here, so the test uses equal bounds, whose
  // answer does not depend on it.
  auto& global = Framework::RandomGenerator::Global();
  EXPECT_EQ(global.Range(4, 4), 4);
}

TEST(SplineTest, PointCountsAndEnds) {
  using engine::Vector3;
  std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  auto points = SplineUtilities::GenerateSplinePoints(line, 0.25f, false);
  ASSERT_EQ(points.size(), 9u);  // four per segment and the last point
  // Four steps of 0.25 cover the first segment, so index 4 starts the second one, exactly on the
  // middle control point.
  EXPECT_EQ(points[4].x, 1.0f);
  EXPECT_EQ(points.back().x, 2.0f);
  EXPECT_TRUE(SplineUtilities::GenerateSplinePoints({{0, 0, 0}}, 0.1f, false).empty());
  // Two points are too few for a curve and give two points back, whatever the step.
  EXPECT_EQ(SplineUtilities::GenerateSplinePoints({{0, 0, 0}, {5, 0, 0}}, 0.1f, false).size(), 2u);
  // Uniform steps walk distance: a 2-unit path at 0.5 gives about four points plus the end.
  auto uniform = SplineUtilities::GenerateSplinePoints(line, 0.5f, true);
  EXPECT_GE(uniform.size(), 4u);
  EXPECT_LE(uniform.size(), 6u);
  // Coincident points must not stall or divide by zero.
  auto stuck = SplineUtilities::GenerateSplinePoints({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0.5f, true);
  // Five is what plain steps of 0.5 give: two for each of the two segments, plus the end.
  EXPECT_EQ(stuck.size(), 5u);
}

// Each path point becomes a pair of vertices, half the width to either side. Three points give six
// vertices and two quads, and the second quad's indices are the first quad's plus 2.
TEST(SplineTest, RibbonGeometry) {
  using engine::Vector3;
  auto ribbon = SplineUtilities::GenerateGeometry({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, Vector3::up, 2.0f);
  ASSERT_EQ(ribbon.vertices.size(), 6u);
  EXPECT_FLOAT_EQ(std::fabs(ribbon.vertices[0].x), 1.0f);
  EXPECT_FLOAT_EQ(ribbon.vertices[0].x, -ribbon.vertices[1].x);
  EXPECT_EQ(ribbon.triangles, (std::vector<int>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}));
  // Vertex 2 belongs to the second path point, so x is the point index over the number of points,
  // 1/3, not over the number of segments.
  EXPECT_FLOAT_EQ(ribbon.uv[2].x, 1.0f / 3.0f);
  EXPECT_EQ(ribbon.uv[3].y, 1.0f);
  EXPECT_EQ(ribbon.tangents[5].z, 1.0f);
  EXPECT_TRUE(SplineUtilities::GenerateGeometry({{0, 0, 0}}, Vector3::up, 1).vertices.empty());
  engine::Mesh mesh;
  SplineUtilities::GenerateGeometry({{0, 0, 0}, {0, 0, 1}}, mesh, Vector3::up, 1.0f);
  EXPECT_EQ(mesh.Vertices().size(), 4u);
  EXPECT_EQ(mesh.Triangles().size(), 6u);
  ASSERT_EQ(mesh.Normals().size(), 4u);
  EXPECT_FLOAT_EQ(std::fabs(mesh.Normals()[0].y), 1.0f);  // a flat ribbon faces along the normal direction
  // A path too short for a ribbon must also clear what the mesh held from the previous call.
  SplineUtilities::GenerateGeometry({{0, 0, 0}}, mesh, Vector3::up, 1.0f);
  EXPECT_TRUE(mesh.Vertices().empty());
}

TEST(SmallFunctionsTest, LinearTransferAndComparer) {
  EXPECT_FLOAT_EQ(LinearUtilities::LinearTranfer(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(LinearUtilities::LinearTranfer(0, 0, 10, 100, 200), 100);
  const auto& cmp = StringOrdinalIgnoreCaseComparer::Default;
  EXPECT_TRUE(cmp.Equals("Vardosk", "vARDOSK"));
  EXPECT_FALSE(cmp.Equals("abc", "abd"));
  // Strings that compare equal must hash equal, or the set below would look in the wrong bucket
  // and miss the key.
  EXPECT_EQ(cmp.GetHashCode("Key"), cmp.GetHashCode("KEY"));
  // The comparer is passed twice because the set takes its hash and its equality as separate
  // parameters.
  std::unordered_set<std::string, StringOrdinalIgnoreCaseComparer, StringOrdinalIgnoreCaseComparer> set;
  set.insert("Coins");
  EXPECT_TRUE(set.count("COINS"));
}

// FetchInt takes a whole number or text that is a whole number from end to end. 12a, 1.5, true and
// a value beyond the int range all fall back to -1, although FetchString still returns them as
// text. A null entry counts as missing for both.
TEST(DictionaryExtensionTest, FetchesTextAndWholeNumbers) {
  auto map = JsonHelper::DictionaryFromJson(
      R"({"n": 12, "s": "12", "bad": "12a", "f": 1.5, "t": true, "null": null, "big": 99999999999})");
  struct Case {
    const char* key;
    int asInt;
    const char* asText;
  };
  const Case cases[] = {{"n", 12, "12"},         {"s", 12, "12"},           {"bad", -1, "12a"},
                        {"f", -1, "1.5"},        {"t", -1, "True"},         {"null", -1, "dflt"},
                        {"missing", -1, "dflt"}, {"big", -1, "99999999999"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DictionaryExtension::FetchInt(&map, c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(DictionaryExtension::FetchString(&map, c.key, "dflt"), c.asText) << c.key;
  }
  EXPECT_EQ(DictionaryExtension::FetchInt(nullptr, "n", 7), 7);
  EXPECT_TRUE(JsonHelper::DictionaryFromJson("[1,2]").empty());
  // Unreadable text still yields an object, so callers can look up keys without checking the parse
  // first.
  EXPECT_TRUE(JsonHelper::DictionaryFromJson("{broken").is_object());
  EXPECT_EQ(JsonHelper::ListFromJson("[1,2]").size(), 2u);
  EXPECT_TRUE(JsonHelper::ListFromJson("{}").is_array());
  EXPECT_FALSE(JsonHelper::ObjectFromJson(""));
  EXPECT_EQ(JsonHelper::ToJson(nlohmann::json{{"a", 1}}), R"({"a":1})");
}

// A valid name has at least two parts joined by dots, each starting with a letter. The check
// matters because the name is pasted into the link's query, where a character such as & would
// begin a new parameter.
TEST(PackageManagerTest, OnlyPackageNamesReachTheStoreLink) {
  for (const char* good : {"com.orvane.game", "a.b", "com.x_y.Z9"})
    EXPECT_TRUE(PackageManager::IsValidPackageName(good)) << good;
  for (const char* bad :
       {"", "single", "com..x", ".com.x", "com.x.", "com.9x", "com.x/../y", "com.x&referrer=z", "com.x y"})
    EXPECT_FALSE(PackageManager::IsValidPackageName(bad)) << bad;
  // The inner = and & of the referrer are written as %3D and %26, which keeps them inside that one
  // parameter.
  EXPECT_EQ(PackageManager::StoreLink("com.other.app"),
            "market://details?id=com.other.app&referrer=utm_source%3Dcom.orvane.vardosk%26utm_medium%3Dicon"
            "%26utm_campaign%3Dcom.orvane.vardosk");
  EXPECT_FALSE(PackageManager::IsPackageInstalled("com.other.app"));
  EXPECT_EQ(AndroidSystemInfo::SDK_VERSION(), 0);
}

}  // namespace
}  // namespace OVFramework::Utilities
