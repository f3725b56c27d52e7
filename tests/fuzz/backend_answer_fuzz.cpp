// The backend client's answer parser: an HTTP status and body become a success with a data object or
// an error whose name and message are fit for a log line. The field reader over the data never throws,
// and a date it accepts is a real date.
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Utf8.h"
#include "game/model/PlayFabHttp.h"
#include "game/model/PlayFabJsonReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace OVFramework::Framework::PlayFabSDK;

namespace {

// Limits the text to 256 bytes without control characters. The cast matters where char is signed:
// without it, the bytes of a non-ASCII letter would be negative and count as below 0x20. Such
// bytes pass here, so UTF-8 validity is checked separately.
bool SafeForLog(const std::string& text) {
  if (text.size() > 256) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// Reads every kind of field the client reads, under the names its answers use.
void ReadFields(const nlohmann::json& value) {
  // Nothing is checked about the value first: rows and records may be of any JSON type, and the
  // reader has to cope. The recursion ends because each step goes one level deeper into a finite
  // document.
  PlayFabJsonReader reader(value);
  (void)reader.String("PlayFabId");
  (void)reader.String("SessionTicket", PlayFabJsonReader::Required);
  (void)reader.Int("Position");
  (void)reader.Int("StatValue");
  (void)reader.UInt("Version");
  // Holds for a missing or mistyped field too, since the fuzzer rarely supplies a proper one.
  FUZZ_REQUIRE(reader.Version("DataVersion") >= 0);
  (void)reader.Bool("NewlyCreated");
  if (auto date = reader.Date("LastUpdated")) FUZZ_REQUIRE(date->Ticks() >= 0);
  if (const auto* list = reader.Array("Leaderboard"))
    for (const auto& row : *list) ReadFields(row);
  if (const auto* data = reader.Object("Data"))
    for (const auto& [key, record] : data->items()) ReadFields(record);
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  engine::HttpResponse response;
  // Mostly real statuses; now and then no answer at all.
  int code = data[0] | (data[1] << 8);
  // Tested before the remainder is taken, because 65535 % 600 is 135 and would pass for a status.
  // Other values map to 0 to 599.
  if (code == 0xFFFF) {
    response.error = "connection refused";
  } else {
    response.status = code % 600;
  }
  response.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);

  PlayFabResult result = PlayFabHttp::Parse(response);
  if (result.Ok) {
    // A body that claims success does not count by itself; the HTTP status must be in the 200
    // range as well.
    FUZZ_REQUIRE(response.Received() && response.status >= 200 && response.status < 300);
    FUZZ_REQUIRE(result.Data.is_object());
    ReadFields(result.Data);
  } else {
    const auto& name = result.Error.ErrorName;
    // Error names must be single words of letters and digits, whatever the server sent, and are
    // never empty, so an unreadable answer gets a name too.
    FUZZ_REQUIRE(!name.empty() && name.size() <= 64);
    for (char c : name) FUZZ_REQUIRE(std::isalnum(static_cast<unsigned char>(c)));
    FUZZ_REQUIRE(SafeForLog(result.Error.ErrorMessage));
    FUZZ_REQUIRE(engine::Utf8::IsValid(result.Error.ErrorMessage));
  }
  std::string_view text = vardosk::fuzz::Text({data + 2, size - 2});
  // The raw body also goes straight to the text cleaner and the date parser, which would otherwise
  // see just the parts that Parse lets through.
  std::string safe = PlayFabHttp::SafeText(text);
  FUZZ_REQUIRE(SafeForLog(safe));
  // Shortening must not cut a multi-byte character in half. Input that was invalid already carries
  // no such promise.
  if (engine::Utf8::IsValid(text)) FUZZ_REQUIRE(engine::Utf8::IsValid(safe));
  if (auto date = PlayFabJsonReader::ParseIso8601(text)) FUZZ_REQUIRE(date->Ticks() >= 0);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  using nlohmann::json;
  // Matches the input layout read above, status first with the low byte leading: 401 is 0x191,
  // stored as 91 01.
  auto answer = [&](const std::string& name, int status, const json& body) {
    std::string bytes{static_cast<char>(status & 0xff), static_cast<char>(status >> 8)};
    seeds.Add(name, bytes + body.dump());
  };
  auto success = [](json data) { return json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}; };
  json login = json::object();
  login["PlayFabId"] = "A1B2C3D4E5F60718";
  login["SessionTicket"] = "ticket";
  login["NewlyCreated"] = true;
  answer("login", 200, success(login));
  json record = json::object();
  record["Value"] = "AAAA";
  record["LastUpdated"] = "2024-05-06T12:00:00.123Z";
  json userData = json::object();
  userData["DataVersion"] = 12;
  userData["Data"]["App"] = record;
  answer("user-data", 200, success(userData));
  json row = json::object();
  row["PlayFabId"] = "X";
  row["Position"] = 0;
  row["StatValue"] = 1500;
  json board = json::object();
  board["Leaderboard"] = json::array({row});
  board["Version"] = 3;
  answer("leaderboard", 200, success(board));
  json error = json::object();
  error["code"] = 401;
  error["status"] = "Unauthorized";
  error["error"] = "NotAuthenticated";
  error["errorCode"] = 1074;
  error["errorMessage"] = "This API method does not allow anonymous callers.";
  answer("error", 401, error);
  // Status 500 with a body that is not JSON, to start the fuzzer on the error path.
  seeds.Add("html-500", std::string("\xF4\x01", 2) + "<html><body>Internal error</body></html>");
}
