/*
 * Checks how backend answers are decoded, with hand-built input and no network. PlayFabHttp::Parse
 * turns an HTTP response into either the data object or an error with code, name and message;
 * PlayFabJsonReader then reads typed fields from such an object and reports through Ok() whether
 * they had the right type. The tests run tables of cases under SCOPED_TRACE, so a failure names
 * its row.
 */
#include "game/model/PlayFabHttp.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/HttpClient.h"
#include "game/model/PlayFabJsonReader.h"

namespace backendtest {
namespace {

using OVFramework::Core::DateTime;
using OVFramework::Core::DateTimeKind;
using OVFramework::Framework::PlayFabSDK::PlayFabErrorCode;
using OVFramework::Framework::PlayFabSDK::PlayFabHttp;
using OVFramework::Framework::PlayFabSDK::PlayFabJsonReader;

// Together the rows fix the order of decisions. A missing answer is a ConnectionError; a
// well-formed error envelope comes next and wins even inside a 200; any other answer with an HTTP
// error status becomes ServiceUnavailable with the text "HTTP n"; only then does a bad body count
// as JsonParseError.
TEST(PlayFabHttpParse, Envelopes) {
  struct Case {
    const char* name;
    // 0 stands for no answer at all; the reason is then in transportError.
    int status;
    const char* body;
    const char* transportError;
    bool ok;
    PlayFabErrorCode code;
    const char* errorName;
    const char* message;
  };
  const Case cases[] = {
      {"success", 200, R"({"code":200,"status":"OK","data":{"A":1}})", "", true, PlayFabErrorCode::Success,
       "", ""},
      {"backend error", 401,
       R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,"errorMessage":"Log in"})",
       "", false, PlayFabErrorCode::NotAuthenticated, "NotAuthenticated", "Log in"},
      {"unknown code kept as a number", 400, R"({"code":400,"error":"SomethingNew","errorCode":4242})", "",
       false, static_cast<PlayFabErrorCode>(4242), "SomethingNew", ""},
      {"error inside a 200", 200,
       R"({"code":200,"error":"AccountBanned","errorCode":1002,"errorMessage":"x"})", "", false,
       PlayFabErrorCode::AccountBanned, "AccountBanned", "x"},
      {"no answer", 0, "", "timed out", false, PlayFabErrorCode::ConnectionError, "ConnectionError",
       "timed out"},
      {"not json", 200, "<html>", "", false, PlayFabErrorCode::JsonParseError, "JsonParseError",
       "The answer is not a JSON object"},
      {"json but not an object", 200, "[1,2]", "", false, PlayFabErrorCode::JsonParseError, "JsonParseError",
       "The answer is not a JSON object"},
      {"no data", 200, R"({"code":200,"status":"OK"})", "", false, PlayFabErrorCode::JsonParseError,
       "JsonParseError", "The answer has no data"},
      {"data not an object", 200, R"({"code":200,"data":[]})", "", false, PlayFabErrorCode::JsonParseError,
       "JsonParseError", "The answer has no data"},
      {"html error page", 502, "<html>Bad gateway</html>", "", false, PlayFabErrorCode::ServiceUnavailable,
       "ServiceUnavailable", "HTTP 502"},
      {"http error with a data body", 500, R"({"code":500,"data":{}})", "", false,
       PlayFabErrorCode::ServiceUnavailable, "ServiceUnavailable", "HTTP 500"},
      {"error name of the wrong type", 200, R"({"error":5,"errorCode":1000})", "", false,
       PlayFabErrorCode::JsonParseError, "JsonParseError", "The error answer is malformed"},
      {"error code of the wrong type", 200, R"({"error":"InvalidParams","errorCode":"1000"})", "", false,
       PlayFabErrorCode::JsonParseError, "JsonParseError", "The error answer is malformed"},
      {"error name that is not a name", 400, R"({"error":"Bad name\n","errorCode":1000})", "", false,
       PlayFabErrorCode::ServiceUnavailable, "ServiceUnavailable", "HTTP 400"},
      {"message with control characters", 400,
       R"({"error":"InvalidParams","errorCode":1000,"errorMessage":"a\nb\u0007"})", "", false,
       PlayFabErrorCode::InvalidParams, "InvalidParams", "a b "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::HttpResponse response;
    response.status = c.status;
    response.body = c.body;
    response.error = c.transportError;
    auto result = PlayFabHttp::Parse(response);
    EXPECT_EQ(result.Ok, c.ok);
    if (c.ok) {
      // Only the first row succeeds, so the expected data can be fixed here.
      EXPECT_EQ(result.Data, nlohmann::json::parse(R"({"A":1})"));
      continue;
    }
    EXPECT_EQ(result.Error.Error, c.code);
    EXPECT_EQ(result.Error.ErrorName, c.errorName);
    EXPECT_EQ(result.Error.ErrorMessage, c.message);
    // The raw status is kept whatever the error: a page that is not JSON reports JsonParseError
    // together with HttpCode 200.
    EXPECT_EQ(result.Error.HttpCode, c.status);
  }
}

// 200 characters of two bytes each make 400 bytes, well over the limit of 256. A cut inside a
// character would leave an odd size.
TEST(PlayFabHttpParse, LongMessagesAreCutOnACharacterBoundary) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\xC3\xA9";  // é, two bytes each
  std::string safe = PlayFabHttp::SafeText(text);
  EXPECT_LE(safe.size(), 256u);
  EXPECT_EQ(safe.size() % 2, 0u);
  // The bytes of a multi-byte character must also survive the replacement of control characters.
  EXPECT_EQ(safe.substr(0, 2), "\xC3\xA9");
}

TEST(PlayFabJsonReader, Iso8601) {
  struct Case {
    const char* text;
    std::optional<DateTime> expected;
  };
  // The offset is taken off to reach UTC: 02:00 at +02:00 and 22:00 the evening before at -02:00
  // are both midnight. A missing zone is read as UTC. Seven decimals count ticks of 100ns, so
  // .1234567 adds 1234567 ticks. Midnight of year 1 at +01:00 would lie an hour before the
  // smallest date and is refused, like 30 February, hour 25 or trailing text.
  const Case cases[] = {
      {"2030-05-01T00:00:00Z", DateTime(2030, 5, 1, DateTimeKind::Utc)},
      {"2030-05-01T12:34:56.789Z", DateTime(2030, 5, 1, 12, 34, 56, 789, DateTimeKind::Utc)},
      {"2030-05-01T12:34:56.1234567Z",
       DateTime(DateTime(2030, 5, 1, 12, 34, 56, 0, DateTimeKind::Utc).Ticks() + 1234567)},
      {"2030-05-01T12:34:56", DateTime(2030, 5, 1, 12, 34, 56, 0, DateTimeKind::Utc)},
      {"2030-05-01T02:00:00+02:00", DateTime(2030, 5, 1, DateTimeKind::Utc)},
      {"2030-04-30T22:00:00-02:00", DateTime(2030, 5, 1, DateTimeKind::Utc)},
      {"0001-01-01T00:00:00Z", DateTime::MinValue()},
      {"2030-02-30T00:00:00Z", std::nullopt},
      {"2030-05-01", std::nullopt},
      {"2030-05-01T25:00:00Z", std::nullopt},
      {"2030-05-01T00:00:00.Z", std::nullopt},
      {"2030-05-01T00:00:00Zjunk", std::nullopt},
      {"2030-05-01T00:00:00+2", std::nullopt},
      {"0001-01-01T00:00:00+01:00", std::nullopt},
      {"", std::nullopt},
      {"next tuesday at noon", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto date = PlayFabJsonReader::ParseIso8601(c.text);
    // Ends the test on a mismatch, so a parsed date below implies that c.expected can be
    // dereferenced too.
    ASSERT_EQ(date.has_value(), c.expected.has_value());
    if (date) {
      // Ticks are compared, so a difference in DateTimeKind alone would not show.
      EXPECT_EQ(date->Ticks(), c.expected->Ticks());
    }
  }
}

TEST(PlayFabJsonReader, FieldsAreTypeChecked) {
  // One field for each kind of value, shared by the rows; big exceeds both 32-bit ranges.
  auto object = nlohmann::json::parse(
      R"({"s":"text","i":-5,"big":99999999999,"u":7,"neg":-7,"f":1.5,"b":true,"o":{},"a":[],"n":null})");
  struct Case {
    const char* name;
    // Does the access and may check the value itself; ok is what Ok() must say afterwards.
    std::function<void(PlayFabJsonReader&)> read;
    bool ok;
  };
  // Range and type are treated differently. An integer out of range is clamped and still counts as
  // read: 99999999999 becomes the largest int, -7 becomes 0 as unsigned. A wrong type is a
  // failure, even 1.5 for an int. An absent or null text reads as empty without an error, unless
  // Required is passed for an absent one.
  const Case cases[] = {
      {"text", [](PlayFabJsonReader& r) { EXPECT_EQ(r.String("s"), "text"); }, true},
      {"absent text", [](PlayFabJsonReader& r) { EXPECT_EQ(r.String("missing"), ""); }, true},
      {"null counts as absent", [](PlayFabJsonReader& r) { EXPECT_EQ(r.String("n"), ""); }, true},
      {"required and absent", [](PlayFabJsonReader& r) { r.String("missing", PlayFabJsonReader::Required); },
       false},
      {"number as text", [](PlayFabJsonReader& r) { r.String("i"); }, false},
      {"int", [](PlayFabJsonReader& r) { EXPECT_EQ(r.Int("i"), -5); }, true},
      {"int saturates",
       [](PlayFabJsonReader& r) { EXPECT_EQ(r.Int("big"), std::numeric_limits<int>::max()); }, true},
      {"float is no int", [](PlayFabJsonReader& r) { r.Int("f"); }, false},
      {"text is no int", [](PlayFabJsonReader& r) { r.Int("s"); }, false},
      {"unsigned", [](PlayFabJsonReader& r) { EXPECT_EQ(r.UInt("u"), 7u); }, true},
      {"unsigned saturates low", [](PlayFabJsonReader& r) { EXPECT_EQ(r.UInt("neg"), 0u); }, true},
      {"unsigned saturates high", [](PlayFabJsonReader& r) { EXPECT_EQ(r.UInt("big"), 0xFFFFFFFFu); }, true},
      {"bool", [](PlayFabJsonReader& r) { EXPECT_TRUE(r.Bool("b")); }, true},
      {"int is no bool", [](PlayFabJsonReader& r) { r.Bool("i"); }, false},
      {"object", [](PlayFabJsonReader& r) { EXPECT_NE(r.Object("o"), nullptr); }, true},
      {"array is no object", [](PlayFabJsonReader& r) { r.Object("a"); }, false},
      {"array", [](PlayFabJsonReader& r) { EXPECT_NE(r.Array("a"), nullptr); }, true},
      {"object is no array", [](PlayFabJsonReader& r) { r.Array("o"); }, false},
      {"text is no date", [](PlayFabJsonReader& r) { r.Date("s"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each row, so one failed read cannot affect the next row.
    PlayFabJsonReader reader(object);
    c.read(reader);
    EXPECT_EQ(reader.Ok(), c.ok);
  }
  // Built on something other than an object, the reader starts out failed, and reads give defaults
  // instead of throwing.
  PlayFabJsonReader notAnObject(nlohmann::json::array());
  EXPECT_FALSE(notAnObject.Ok());
  EXPECT_EQ(notAnObject.String("s"), "");
}

}  // namespace
}  // namespace backendtest
