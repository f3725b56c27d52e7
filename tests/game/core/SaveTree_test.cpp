/*
 * Tests the save tree in memory and its binary form, without touching files. Many tests build a
 * SaveObject, send it through RoundTrip and inspect the copy; others feed hand-written bytes to
 * the reader to reach states that the writer does not produce. One KeyStore accompanies a whole
 * write or read: it numbers keys in order of first use, and a repeated key is written as "$" and
 * its number. Reader and writer therefore have to meet the keys in the same order. The last tests
 * move trees between threads and use enumeration members as keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"
#include "game/core/KeyStore.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveBool.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveFormatError.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveObject.h"
#include "game/core/SaveString.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core {
namespace {

using test::Bytes;

// Writes the object and decodes the bytes into a new one. The copy is returned even if bytes are
// left over, since that check only records a failure.
std::unique_ptr<SaveObject> RoundTrip(const SaveObject& object) {
  BinaryWriter writer;
  KeyStore writeKeys;
  object.WriteBinary(writer, &writeKeys);
  BinaryReader reader(writer.Bytes());
  // The reader starts with an empty store of its own and must rebuild the numbering from the bytes
  // alone, as it would with a real file.
  KeyStore readKeys;
  auto copy = std::make_unique<SaveObject>();
  copy->ReadBinary(reader, &readKeys);
  EXPECT_EQ(reader.Remaining(), 0u);
  return copy;
}

TEST(SaveValueTest, ConversionsOutOfValuesByKind) {
  SaveNumber number(7.9);
  SaveNumber negative(-7.9);
  SaveString text("12");
  SaveBool flag(true);
  EXPECT_EQ(SaveValue::AsInt(&number), 7);
  EXPECT_EQ(SaveValue::AsInt(&negative), -7);  // truncated toward zero
  EXPECT_EQ(SaveValue::AsLong(&negative), -7);
  EXPECT_FLOAT_EQ(SaveValue::AsFloat(&number), 7.9f);
  // Reading the wrong kind gives the neutral value, never a parse.
  EXPECT_EQ(SaveValue::AsInt(&text), 0);
  EXPECT_EQ(SaveValue::AsString(&number), "");
  EXPECT_FALSE(SaveValue::AsBool(&number));
  EXPECT_TRUE(SaveValue::AsBool(&flag));
  // A missing key looks up as null, so accepting null here lets callers convert the result of a
  // lookup without a check in between.
  EXPECT_EQ(SaveValue::AsInt(nullptr), 0);
  EXPECT_EQ(SaveValue::AsString(nullptr), "");
}

// Casting a double to an integer type that cannot hold it is undefined in C++, so the conversions
// have to compare with the limits first. Values out of range stop at the nearest limit and NaN
// becomes 0.
TEST(SaveValueTest, NumbersFromFilesSaturateInsteadOfOverflowing) {
  struct Case {
    double value;
    int asInt;
    std::int64_t asLong;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {nan, 0, 0},
      {inf, INT32_MAX, INT64_MAX},
      {-inf, INT32_MIN, INT64_MIN},
      {3e9, INT32_MAX, 3'000'000'000},
      {-3e9, INT32_MIN, -3'000'000'000},
      {1e19, INT32_MAX, INT64_MAX},
      {9223372036854775807.0, INT32_MAX, INT64_MAX},  // rounds to 2^63, just outside
      {2147483647.0, INT32_MAX, 2147483647},
  };
  for (const auto& c : cases) {
    SaveNumber n(c.value);
    EXPECT_EQ(n.ToInt(), c.asInt) << c.value;
    EXPECT_EQ(n.ToLong(), c.asLong) << c.value;
  }
  // The float conversion follows the same rule: 1e300 is finite but too large, and gives the
  // largest float instead of infinity.
  EXPECT_EQ(SaveNumber(nan).ToFloat(), 0.0f);
  EXPECT_EQ(SaveNumber(1e300).ToFloat(), std::numeric_limits<float>::max());
}

TEST(SaveValueTest, ToStringIsADisplayForm) {
  SaveObject object;
  object.Set("n", 1.5);
  object.Set("b", true);
  object.Set("s", "  padded  ");
  auto array = std::make_unique<SaveArray>();
  array->Add(2);
  array->Add(false);
  object.Set("a", std::move(array));
  // Numbers and flags appear as quoted text and strings lose their outer blanks. The array is
  // rendered first and then embedded as a string, hence its escaped quotes. The original types
  // cannot be recovered from this form.
  EXPECT_EQ(object.ToString(), R"({"n":"1.5","b":"1","s":"padded","a":"[\"2\",\"0\"]"})");
  EXPECT_EQ(SaveNumber(0.1).ToString(), "0.1");
  EXPECT_EQ(SaveBool(false).ToString(), "0");
}

TEST(SaveValueTest, InstantiateMakesEmptyValuesOfEachKind) {
  EXPECT_EQ(SaveValue::Instantiate(SaveValueType::Invalid), nullptr);
  // The kinds occupy the values 1 to 5 in the binary form. A number beyond them must give null,
  // because type bytes come straight from files.
  EXPECT_EQ(SaveValue::Instantiate(static_cast<SaveValueType>(6)), nullptr);
  for (auto type : {SaveValueType::Object, SaveValueType::Array, SaveValueType::String, SaveValueType::Number,
                    SaveValueType::Bool}) {
    auto value = SaveValue::Instantiate(type);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetSaveValueType(), type);
  }
}

TEST(SaveObjectTest, InsertionOrderSurvivesReplacementAndRoundTrip) {
  SaveObject object;
  object.Set("first", 1);
  object.Set("second", 2);
  object.Set("third", 3);
  object.Set("first", "replaced");  // keeps its place
  auto copy = RoundTrip(object);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *copy) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(SaveValue::AsString((*copy)["first"]), "replaced");
  EXPECT_EQ((*copy)["missing"], nullptr);
  SaveNumber fallback(9);
  // The very pointer passed in comes back, not a copy, so the fallback has to outlive the use of
  // the result.
  EXPECT_EQ(copy->Get("missing", &fallback), &fallback);
}

TEST(SaveObjectTest, LargeObjectsKeepOrderAndLookupsThroughTheirIndex) {
  SaveObject object;
  for (int i = 0; i < 300; ++i) object.Set("item_" + std::to_string(i), i);
  // Replacing must leave both the position and the lookup of a key as they were, so the count
  // stays at 300 below.
  for (int i = 0; i < 300; i += 7) object.Set("item_" + std::to_string(i), -i);  // replaced in place
  auto copy = RoundTrip(object);
  ASSERT_EQ(copy->Count(), 300u);
  int position = 0;
  for (const auto& [key, value] : *copy) {
    EXPECT_EQ(key, "item_" + std::to_string(position));
    // Position 14 is a multiple of 7 and must hold -14, while 15 keeps 15. A replacement that
    // moved its entry to the end would already fail the key comparison.
    EXPECT_EQ(SaveValue::AsInt(value.get()), position % 7 == 0 ? -position : position);
    ++position;
  }
  EXPECT_TRUE(copy->Has("item_299"));
  EXPECT_FALSE(copy->Has("item_300"));
  EXPECT_EQ(SaveValue::AsInt((*copy)["item_150"]), 150);
}

TEST(SaveObjectTest, AbsentValuesAreLeftOutOfTheCount) {
  SaveObject object;
  object.Set("a", 1);
  // The key exists in memory but has no value to write. The writer must lower the count to match,
  // or the reader would look for an entry that is not there.
  object.Set("gone", std::unique_ptr<SaveValue>());
  object.Set("b", std::make_unique<SaveString>());  // empty text is still a value
  auto array = std::make_unique<SaveArray>();
  array->Add(std::unique_ptr<SaveValue>());
  array->Add(5);
  object.Set("list", std::move(array));
  EXPECT_TRUE(object.Has("gone"));
  auto copy = RoundTrip(object);
  EXPECT_EQ(copy->Count(), 3u);
  EXPECT_FALSE(copy->Has("gone"));
  EXPECT_EQ(SaveValue::AsString((*copy)["b"]), "");
  auto* list = copy->GetAs<SaveArray>("list");
  ASSERT_NE(list, nullptr);
  // The absent element leaves no gap: 5 moves from index 1 to index 0. Indices can therefore
  // change over a save and a load.
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(SaveValue::AsInt((*list)[0]), 5);
  // An array throws for an index outside its range, unlike an object, which answers null for an
  // unknown key.
  EXPECT_THROW((*list)[1], std::out_of_range);
  EXPECT_THROW((*list)[-1], std::out_of_range);
}

TEST(SaveObjectTest, KeysThatWouldReadAsReferencesAreRefusedByTheWriter) {
  engine::LogCapture log;
  SaveObject object;
  object.Set("coins", 10);
  object.Set("$0", 99);           // would read back as "coins"
  object.Set("$99999999999", 5);  // a reference to no key: refused too
  object.Set("$ 7", 1);           // blanks make a literal key: kept
  object.Set("$-1", 2);           // not a reference: kept
  object.Set("$x", 3);            // not a number: kept
  object.Set("$", 4);             // kept
  auto copy = RoundTrip(object);
  EXPECT_EQ(SaveValue::AsInt((*copy)["coins"]), 10);
  EXPECT_FALSE(copy->Has("$0"));
  EXPECT_FALSE(copy->Has("$99999999999"));
  EXPECT_EQ(SaveValue::AsInt((*copy)["$ 7"]), 1);
  EXPECT_EQ(SaveValue::AsInt((*copy)["$-1"]), 2);
  EXPECT_EQ(SaveValue::AsInt((*copy)["$x"]), 3);
  EXPECT_EQ(SaveValue::AsInt((*copy)["$"]), 4);
  // Seven keys were set and two refused, so five remain. The written count has to leave out
  // refused entries as it does absent ones.
  EXPECT_EQ(copy->Count(), 5u);
  EXPECT_EQ(log.Count("refused"), 2);
}

TEST(KeyStoreTest, NumbersKeysAcrossTheWholeTreeInOrderOfFirstUse) {
  // Root key A holds an object with keys A and B, then root key B: written A, $0, B, $1.
  SaveObject root;
  auto inner = std::make_unique<SaveObject>();
  inner->Set("A", 1);
  inner->Set("B", 2);
  root.Set("A", std::move(inner));
  root.Set("B", 3);
  BinaryWriter writer;
  KeyStore keys;
  // Children are written in place, before the parent's next key. The inner object thus uses number
  // 0 for its "A" and gives number 1 to "B" before the root reaches its own "B".
  root.WriteBinary(writer, &keys);
  auto bytes = std::vector<std::uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
  auto expected = Bytes({2, 0,   0,   0,                                  // root count
                         1, 'A', 1,   2, 0, 0, 0,                         // "A": object of two
                         2, '$', '0', 4, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,    // "$0": 1.0
                         1, 'B', 4,   0, 0, 0, 0, 0, 0, 0, 0x40,          // "B": 2.0
                         2, '$', '1', 4, 0, 0, 0, 0, 0, 0, 0x08, 0x40});  // "$1": 3.0
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(keys.Keys(), (std::vector<std::string>{"A", "B"}));
}

// Shows where the line between literal keys and references runs. "$-1" counts as literal although
// "$-2" is a reference, and digits too many for 64 bits stop at the largest value instead of
// wrapping round to a valid position.
TEST(KeyStoreTest, ReferenceParsingTable) {
  struct Case {
    const char* key;
    bool reference;
    std::int64_t position;
  };
  // "$", an optional sign and ASCII digits only; white space or any other character makes a literal key.
  const Case cases[] = {{"$0", true, 0},
                        {"$12", true, 12},
                        {"$+3", true, 3},
                        {" $1", false, 0},
                        {"$ 4 ", false, 0},
                        {"$ 1", false, 0},
                        {"$1 ", false, 0},
                        {"$\t1", false, 0},
                        {"$-1", false, 0},
                        {"$-2", true, -2},
                        {"$", false, 0},
                        {"$+", false, 0},
                        {"$1a", false, 0},
                        {"a$1", false, 0},
                        {"$\xD9\xA3", false, 0},  // an Arabic-Indic digit is not ASCII
                        {"$2147483647", true, 2147483647},
                        {"$2147483648", true, 2147483648LL},
                        {"$99999999999", true, 99999999999LL},
                        {"$99999999999999999999999", true, INT64_MAX},
                        {"$-2147483648", true, INT32_MIN}};
  for (const auto& c : cases) {
    std::int64_t position = 0;
    EXPECT_EQ(KeyStore::IsReference(c.key, &position), c.reference) << c.key;
    // The position is compared only for references; for literal keys the table's 0 is a filler.
    if (c.reference) {
      EXPECT_EQ(position, c.position) << c.key;
    }
  }
  KeyStore keys;
  // Asking for a literal key also stores it, which makes it number 0 for the next line. The order
  // of these calls is part of the test.
  EXPECT_EQ(keys.Get("x"), "x");
  EXPECT_EQ(keys.Get("$0"), "x");
  // With one stored key only position 0 exists. Positions past the end and negative ones both
  // throw, and do not fall back to a literal key.
  EXPECT_THROW(keys.Get("$1"), std::out_of_range);
  EXPECT_THROW(keys.Get("$-2"), std::out_of_range);
}

TEST(SaveObjectTest, AReferenceToNoKeyDropsOnlyItsEntry) {
  // Count 3: "A" = true, "$99999999999" = an object holding "in" = true, "B" = false. The dangling
  // entry's value is still read (its key "in" joins the list), so "B" and a later "$2" keep their place.
  auto bytes =
      Bytes({4,   0, 0, 0, 1, 'A', 5, 1,   12,  '$', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9',
             '9', 1, 1, 0, 0, 0,   2, 'i', 'n', 5,   1,   1,   'B', 5,   0,   2,   '$', '1', 5,   1});
  BinaryReader reader(bytes);
  KeyStore keys;
  SaveObject object;
  engine::LogCapture log(engine::LogLevel::Warning);
  object.ReadBinary(reader, &keys);
  EXPECT_TRUE(SaveValue::AsBool(object["A"]));
  EXPECT_FALSE(SaveValue::AsBool(object["B"]));
  // The keys are numbered "A" 0, "in" 1 and "B" 2. Had the reader skipped the dropped value
  // without noting its key, "$1" would have meant "B" and changed it to true.
  EXPECT_TRUE(SaveValue::AsBool(object["in"])) << "$1 names the dangling entry's inner key";
  EXPECT_EQ(object.Count(), 3u);
  EXPECT_TRUE(log.Contains("names no key"));
}

TEST(SaveObjectTest, UnknownTypeBytesDropTheEntryWithoutReadingValueBytes) {
  // Count 2: "x" with type 9 (no value bytes follow), then "y" as a bool.
  auto bytes = Bytes({2, 0, 0, 0, 1, 'x', 9, 1, 'y', 5, 7});
  BinaryReader reader(bytes);
  KeyStore keys;
  SaveObject object;
  object.ReadBinary(reader, &keys);
  // The next byte already belongs to the following key. If the reader took it as a value, the
  // letter 'y', 121, would be read as a key length and the rest would be lost.
  EXPECT_FALSE(object.Has("x"));
  EXPECT_TRUE(SaveValue::AsBool(object["y"]));  // any non-zero byte is true
}

TEST(SaveObjectTest, RepeatedKeyKeepsTheLaterValue) {
  auto bytes = Bytes({2, 0, 0, 0, 1, 'k', 5, 0, 1, 'k', 5, 1});
  BinaryReader reader(bytes);
  SaveObject object;
  // A null key store is allowed and makes the reader take keys literally. The second "k" replaces
  // the first, so false becomes true and the count stays 1.
  object.ReadBinary(reader, nullptr);
  EXPECT_EQ(object.Count(), 1u);
  EXPECT_TRUE(SaveValue::AsBool(object["k"]));
}

TEST(SaveObjectTest, WithoutAKeyStoreKeysAreWrittenAsTheyAre) {
  SaveObject object;
  auto inner = std::make_unique<SaveObject>();
  inner->Set("k", 1);
  object.Set("k", std::move(inner));
  BinaryWriter writer;
  object.WriteBinary(writer, nullptr);
  auto bytes = writer.TakeBytes();
  // Bytes 0 to 3 are the count, 4 and 5 the key, 6 the type and 7 to 10 the inner count, which
  // puts the inner key at 11 and 12. With a store it would be "$0".
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[5], 'k');
  EXPECT_EQ(bytes[11], 1);  // the inner key in full as well
  EXPECT_EQ(bytes[12], 'k');
}

TEST(SaveStringTest, LongAndMultiByteTextsRoundTrip) {
  SaveObject object;
  std::string longText(300, 'x');  // two-byte length prefix
  object.Set("long", std::string_view(longText));
  object.Set("utf8", "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C \xE2\x9C\x93");
  auto copy = RoundTrip(object);
  EXPECT_EQ(SaveValue::AsString((*copy)["long"]), longText);
  EXPECT_EQ(SaveValue::AsString((*copy)["utf8"]), SaveValue::AsString(object["utf8"]));
  BinaryWriter writer;
  writer.WriteString(longText);
  // Lengths are stored in groups of seven bits, low group first, with the high bit set when
  // another byte follows. 300 is 2 * 128 + 44, so the bytes are 44 + 0x80 = 0xAC and then 2.
  EXPECT_EQ(writer.Bytes()[0], 0xAC);  // 300 = 0b10'0101100
  EXPECT_EQ(writer.Bytes()[1], 0x02);
}

TEST(SaveStringTest, MalformedUtf8ReadsWithReplacementCharacters) {
  auto bytes = Bytes({2, 'a', 0xFF});
  BinaryReader reader(bytes);
  // The length counts encoded bytes, here two. 0xFF cannot occur in UTF-8, so it turns into
  // U+FFFD, which takes three bytes, and the text grows from two bytes to four.
  EXPECT_EQ(reader.ReadString(), "a\xEF\xBF\xBD");
}

// Tree blocks are recycled per thread: trees made on one thread and freed on another, and threads that
// end while their blocks live on, must leave every tree intact.
TEST(SaveTreeMemoryTest, TreesOutliveAndCrossTheThreadsThatMadeThem) {
  auto make = [](int seed) {
    auto object = std::make_unique<SaveObject>();
    for (int i = 0; i < 40; ++i) {
      auto item = std::make_unique<SaveObject>();
      item->Set("n", seed + i);
      item->Set("name", "item " + std::to_string(seed + i) + std::string(30, 'x'));
      object->Set("k" + std::to_string(i), std::move(item));
    }
    return object;
  };
  // Returns a plain result instead of using assertions, so the same check serves on both threads
  // and stops at the first mismatch.
  auto check = [](const SaveObject& object, int seed) {
    for (int i = 0; i < 40; ++i) {
      auto* item = object.GetAs<SaveObject>("k" + std::to_string(i));
      if (!item || SaveValue::AsInt((*item)["n"]) != seed + i) return false;
      if (SaveValue::AsString((*item)["name"]) != "item " + std::to_string(seed + i) + std::string(30, 'x'))
        return false;
    }
    return true;
  };
  // The vector has its final size before the threads start, and each maker writes only its own
  // slot, so no lock is needed. The number t is captured by value because the loop goes on
  // changing it.
  std::vector<std::unique_ptr<SaveObject>> made(4);
  std::vector<std::thread> makers;
  for (int t = 0; t < 4; ++t)
    makers.emplace_back([&, t] { made[static_cast<std::size_t>(t)] = make(t * 1000); });
  for (auto& thread : makers) thread.join();  // the makers have ended; their trees live on
  for (int t = 0; t < 4; ++t) EXPECT_TRUE(check(*made[static_cast<std::size_t>(t)], t * 1000));
  // Half are freed here, half on another thread, while more trees are made on both.
  std::thread other([&] {
    // Slots 2 and 3 belong to this thread and 0 and 1 to the main one. The two sets must stay
    // apart, as the pointers themselves are not guarded.
    for (int t = 2; t < 4; ++t) made[static_cast<std::size_t>(t)].reset();
    for (int round = 0; round < 20; ++round) EXPECT_TRUE(check(*make(round), round));
  });
  made[0].reset();
  made[1].reset();
  for (int round = 0; round < 20; ++round) {
    // The temporary tree lives until the end of this statement, so it is still whole while
    // RoundTrip reads it, and is freed before the copy is checked.
    auto copy = RoundTrip(*make(round + 50));
    EXPECT_TRUE(check(*copy, round + 50));
  }
  // Must come before the function ends: the thread refers to local variables, and destroying a
  // thread that was not joined terminates the program.
  other.join();
  EXPECT_TRUE(check(*make(7), 7));
}

enum class Fruit { Apple, Pear };

}  // namespace
}  // namespace OVFramework::Core

// A template may be specialised only in a namespace that encloses it, and before its first use.
// The namespaces are therefore closed after Fruit and opened again for the test.
template <>
struct engine::EnumNames<OVFramework::Core::Fruit> {
  // The names are looked up by enumerator value, so they must stand in the order of the
  // enumeration: Apple is 0 and Pear is 1.
  static constexpr std::string_view names[] = {"Apple", "Pear"};
};

namespace OVFramework::Core {
namespace {

TEST(SaveObjectTest, EnumerationMembersAreKeysByName) {
  SaveObject object;
  object.Set(Fruit::Pear, 4);
  // The member is stored under its plain name, so text and enumeration find the same entry.
  // Renaming a member would thus change the key in saved files.
  EXPECT_TRUE(object.Has("Pear"));
  EXPECT_TRUE(object.Has(Fruit::Pear));
  EXPECT_FALSE(object.Has(Fruit::Apple));
  EXPECT_EQ(SaveValue::AsInt(object[Fruit::Pear]), 4);
  // There are only two names, so 5 has none and is shown as its number instead of reading past the
  // table.
  EXPECT_EQ(EnumName(static_cast<Fruit>(5)), "5");
}

}  // namespace
}  // namespace OVFramework::Core
