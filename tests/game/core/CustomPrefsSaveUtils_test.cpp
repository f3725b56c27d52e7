/*
 * Checks the settings kept in CustomPrefs and the SaveUtils conversions between game values and
 * save values. CustomPrefs is static and holds separate integer, float and string maps that go
 * into the save as one object and are merged back from it, so its fixture clears it around each
 * test. The SaveUtils tests turn dates, time spans, vectors and enumerations into save values and
 * back. Much of the weight lies on damaged input, which must end in a default value and not in an
 * exception.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/CustomPrefs.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveString.h"
#include "game/core/SaveUtils.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core {
namespace {

class CustomPrefsTest : public test::CoreTest {
 protected:
  void SetUp() override {
    // The base comes first, so the private key/value store is in place before CustomPrefs is
    // touched; TearDown runs in the opposite order.
    test::CoreTest::SetUp();
    CustomPrefs::Clear();
  }
  void TearDown() override {
    CustomPrefs::Clear();
    test::CoreTest::TearDown();
  }
};

TEST_F(CustomPrefsTest, SavedFormHasIntFloatStringInThatOrder) {
  // The values are set in the reverse of the expected order, so the order of the saved members
  // cannot come from the order of the calls.
  CustomPrefs::SetString("Name", "Ivan");
  CustomPrefs::SetFloat("Sensitivity", 0.9f);
  CustomPrefs::SetInt("MusicEnabled", 0);
  auto saved = CustomPrefs::Save();
  std::vector<std::string> keys;
  for (const auto& [key, value] : *saved) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Int", "Float", "String"}));
  // Each group is itself JSON text inside a string, hence the escaped quotes, and its numbers are
  // written as text too. 0.9f has no exact binary form; widened to double it prints as
  // 0.8999999761581421.
  EXPECT_EQ(
      saved->ToString(),
      R"({"Int":"{\"MusicEnabled\":\"0\"}","Float":"{\"Sensitivity\":\"0.8999999761581421\"}","String":"{\"Name\":\"Ivan\"}"})");
}

TEST_F(CustomPrefsTest, MapsAreIndependent) {
  // Only the integer map gets the key. The other two answer with the caller's default, while
  // HasKey finds a key in whichever map holds it.
  CustomPrefs::SetInt("Sensitivity", 1);
  EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("Sensitivity", 0.5f), 0.5f);
  EXPECT_EQ(CustomPrefs::GetInt("Sensitivity", 0), 1);
  EXPECT_EQ(CustomPrefs::GetString("Sensitivity", "d"), "d");
  EXPECT_TRUE(CustomPrefs::HasKey("Sensitivity"));
  EXPECT_FALSE(CustomPrefs::HasKey("Other"));
}

TEST_F(CustomPrefsTest, LoadMergesAndSkipsMembersOfTheWrongKind) {
  CustomPrefs::SetInt("AutoFire", 1);
  CustomPrefs::SetInt("Kept", 7);
  SaveObject saved;
  // A group that is not an object is skipped whole, so the integers set above must survive the
  // load.
  saved.Set("Int", "not an object");
  auto floats = std::make_unique<SaveObject>();
  floats->Set("Sensitivity", 0.25);
  floats->Set("Odd", "text");  // a non-number reads as 0
  saved.Set("Float", std::move(floats));
  auto strings = std::make_unique<SaveObject>();
  strings->Set("Name", "Olga");
  strings->Set("Odd", 5);  // a non-string reads as empty
  saved.Set("String", std::move(strings));
  CustomPrefs::Load(&saved);
  EXPECT_EQ(CustomPrefs::GetInt("AutoFire", -1), 1);
  EXPECT_EQ(CustomPrefs::GetInt("Kept", -1), 7);
  EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("Sensitivity", 0), 0.25f);
  EXPECT_FLOAT_EQ(CustomPrefs::GetFloat("Odd", 1), 0.0f);
  EXPECT_EQ(CustomPrefs::GetString("Name", ""), "Olga");
  // The key is present after loading, so the result is the empty text that was read and not the
  // default "d".
  EXPECT_EQ(CustomPrefs::GetString("Odd", "d"), "");
  SaveString notAnObject("x");
  // A value of another kind and a null pointer are both ignored, and what was loaded before stays.
  CustomPrefs::Load(&notAnObject);
  CustomPrefs::Load(nullptr);
  EXPECT_EQ(CustomPrefs::GetString("Name", ""), "Olga");
}

TEST_F(CustomPrefsTest, ControlsPopupFlagIsCopiedFromTheDeviceStoreOnceOnLoad) {
  engine::KeyValueStore::Default().SetInt("ShowedControlsPopup", 1);
  EXPECT_FALSE(CustomPrefs::HasKey("ShowedControlsPopup"));  // a new game never loads
  SaveObject empty;
  CustomPrefs::Load(&empty);
  EXPECT_EQ(CustomPrefs::GetInt("ShowedControlsPopup", -1), 1);
  engine::KeyValueStore::Default().SetInt("ShowedControlsPopup", 0);
  CustomPrefs::Load(&empty);
  EXPECT_EQ(CustomPrefs::GetInt("ShowedControlsPopup", -1), 1);  // already present: not copied again
}

TEST_F(CustomPrefsTest, SettingsSurviveASaveAndLoad) {
  CustomPrefs::SetInt("MusicEnabled", 0);
  CustomPrefs::SetFloat("Sensitivity", 0.35f);
  auto saved = CustomPrefs::Save();
  // Without this the load would merge into the old values and the test would pass even if nothing
  // had been saved.
  CustomPrefs::Clear();
  CustomPrefs::Load(saved.get());
  EXPECT_EQ(CustomPrefs::GetInt("MusicEnabled", 1), 0);
  EXPECT_EQ(CustomPrefs::GetFloat("Sensitivity", 0), 0.35f);  // float precision survives the double
}

TEST(SaveUtilsTest, DatesRoundTripAsSevenNumbers) {
  // A leap day and 999 milliseconds put most parts near their upper limit.
  DateTime date(2024, 2, 29, 23, 59, 58, 999, DateTimeKind::Utc);
  auto saved = SaveUtils::SaveDateTime(date);
  auto* array = dynamic_cast<SaveArray*>(saved.get());
  ASSERT_NE(array, nullptr);
  std::vector<int> parts;
  for (const auto& v : *array) parts.push_back(SaveValue::AsInt(v.get()));
  EXPECT_EQ(parts, (std::vector<int>{2024, 2, 29, 23, 59, 58, 999}));
  DateTime back = SaveUtils::LoadDateTime(saved.get(), DateTime());
  EXPECT_EQ(back, date);
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
  // A date built without a kind is not taken for UTC. It is refused, as a local one is, and not
  // converted.
  EXPECT_THROW(SaveUtils::SaveDateTime(DateTime(2024, 1, 1)), std::invalid_argument);
  try {
    SaveUtils::SaveDateTime(DateTime(2024, 1, 1, DateTimeKind::Local));
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "DateTime Should be UTC");
  }
}

TEST(SaveUtilsTest, UnreadableDatesGiveTheDefault) {
  engine::LogCapture log;
  const DateTime fallback(2020, 5, 5, 0, 0, 0, 0, DateTimeKind::Utc);
  auto dateArray = [](const std::vector<double>& parts) {
    auto array = std::make_unique<SaveArray>();
    for (double p : parts) array->Add(p);
    return array;
  };
  struct Case {
    const char* name;
    std::unique_ptr<SaveValue> value;
    DateTime expected;
  };
  std::vector<Case> cases;
  // Besides the array of seven parts, a single number is accepted as a tick count, where 0 is the
  // first day of year 1.
  cases.push_back({"tick count 0", std::make_unique<SaveNumber>(0.0), DateTime(1, 1, 1, DateTimeKind::Utc)});
  cases.push_back({"tick count", std::make_unique<SaveNumber>(static_cast<double>(DateTime::UnixEpochTicks)),
                   DateTime::UnixEpoch()});
  cases.push_back({"negative ticks", std::make_unique<SaveNumber>(-1.0), fallback});
  // NaN does not lead to the fallback but to the same first day as 0 ticks.
  cases.push_back({"NaN ticks", std::make_unique<SaveNumber>(std::nan("")), DateTime(1, 1, 1)});
  cases.push_back({"huge ticks", std::make_unique<SaveNumber>(1e30), fallback});
  cases.push_back({"month 13", dateArray({2024, 13, 1, 0, 0, 0, 0}), fallback});
  // Every part is within its own range here; only the combination of month and day is impossible.
  cases.push_back({"30 February", dateArray({2023, 2, 30, 0, 0, 0, 0}), fallback});
  cases.push_back({"short array", dateArray({2024, 1}), fallback});
  cases.push_back({"absent", nullptr, fallback});
  cases.push_back({"string", std::make_unique<SaveString>("2024-01-01"), fallback});
  for (const auto& c : cases)
    EXPECT_EQ(SaveUtils::LoadDateTime(c.value.get(), fallback), c.expected) << c.name;
  // Seven cases return the fallback but only five log it, so two of them give the default
  // silently.
  EXPECT_EQ(log.Count("using the default"), 5);
}

TEST(SaveUtilsTest, SpansVectorsAndEnumerations) {
  // The parts are days, hours, minutes, seconds and milliseconds.
  TimeSpan span(2, 3, 4, 5, 6);
  EXPECT_EQ(SaveUtils::LoadTimeSpan(SaveUtils::SaveTimeSpan(span).get()), span);
  SaveNumber ticks(12345.0);
  EXPECT_EQ(SaveUtils::LoadTimeSpan(&ticks).Ticks(), 12345);
  // Each part fits an int, but more than two billion days exceed what a span can hold, so the
  // result is zero and not a wrapped value.
  auto overflow = std::make_unique<SaveArray>();
  for (int i = 0; i < 5; ++i) overflow->Add(2147483647);
  EXPECT_EQ(SaveUtils::LoadTimeSpan(overflow.get()), TimeSpan::Zero());
  EXPECT_EQ(SaveUtils::LoadTimeSpan(nullptr), TimeSpan::Zero());

  engine::Vector3 v{1.5f, -2, 3};
  engine::Vector3 back = SaveUtils::LoadVector3(SaveUtils::SaveVector3(v).get());
  EXPECT_EQ(back.x, 1.5f);
  EXPECT_EQ(back.y, -2.0f);
  auto shortArray = std::make_unique<SaveArray>();
  shortArray->Add(1);
  engine::LogCapture log;
  // An array that is too short gives the zero vector; the one element present, 1, is not used for
  // x.
  EXPECT_EQ(SaveUtils::LoadVector3(shortArray.get()).x, 0.0f);
  EXPECT_EQ(SaveUtils::LoadVector3(nullptr).z, 0.0f);

  // Enumerations are saved by member name, so renaming a member would make older saves fall to the
  // default.
  auto saved = SaveUtils::SaveEnum(CustomPrefs::SaveTag::Float);
  EXPECT_EQ(SaveValue::AsString(saved.get()), "Float");
  EXPECT_EQ(SaveUtils::LoadEnum<CustomPrefs::SaveTag>(saved.get()), CustomPrefs::SaveTag::Float);
  SaveString unknown("Banana");
  EXPECT_EQ(SaveUtils::LoadEnum<CustomPrefs::SaveTag>(&unknown), CustomPrefs::SaveTag::Int);
  EXPECT_TRUE(log.Contains("not a member name"));
  SaveNumber number(2);
  // Only a name is accepted: a number gives the default member as well.
  EXPECT_EQ(SaveUtils::LoadEnum<CustomPrefs::SaveTag>(&number), CustomPrefs::SaveTag::Int);
}

}  // namespace
}  // namespace OVFramework::Core
