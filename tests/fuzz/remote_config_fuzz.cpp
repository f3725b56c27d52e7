// The remote configuration: the downloaded document, the enciphered cache file (config.bin) as
// stored, and cache text enciphered under the password (so the JSON reader is reached past the
// padding check). Roots that were read are written to the cache and read back the same; the settings
// records take whatever the roots hold without throwing.
#include <map>
#include <string>

#include "game/core/SaveFile.h"
#include "game/services/Ads/AdsConfig.h"
#include "game/services/ConfigJson.h"
#include "game/services/Promotion/CrosspromotionConfig.h"
#include "game/services/RemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

using OVFramework::Core::SaveFile;
using OVFramework::Services::RemoteConfig;

namespace {

constexpr std::string_view kSecret = "fuzz-cache-password";

// The cache keeps what was read. (Deciphering is covered by the config.bin forms: the password's key
// derivation is slow enough that doing it for every input would starve the fuzzer.)
void CheckCacheRoundTrip(const RemoteConfig::Roots& roots) {
  auto back = RemoteConfig::ParseCache(RemoteConfig::CacheText(roots));
  FUZZ_REQUIRE(back.has_value());
  FUZZ_REQUIRE(*back == roots);
}

template <class T>
void Overlay(const std::string& text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return;
  std::vector<std::string> problems;
  (void)OVFramework::Services::ConfigJson::Overlay(json, T{}, problems);
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input = vardosk::fuzz::Text({data + 1, size - 1});
  std::optional<RemoteConfig::Roots> roots;
  switch (data[0] % 3) {
    case 0:
      roots = RemoteConfig::ParseDocument(input);
      if (roots) {
        // Each root was taken from the document as JSON and must read as JSON again.
        for (const auto& [name, text] : *roots) {
          FUZZ_REQUIRE(!nlohmann::json::parse(text, nullptr, false).is_discarded());
          Overlay<OVFramework::Services::Ads::AdsConfig>(text);
          Overlay<OVFramework::Services::Promotion::CrosspromotionConfig>(text);
        }
      }
      break;
    case 1:
      try {
        roots = RemoteConfig::ParseCache(SaveFile::Read(kSecret, input));
      } catch (const std::runtime_error&) {
        return 0;  // not enciphered under this password: the cache is ignored
      }
      break;
    default: {
      auto file = SaveFile::Encipher(kSecret, input);
      roots = RemoteConfig::ParseCache(SaveFile::Read(kSecret, std::span<const std::uint8_t>(file)));
      break;
    }
  }
  if (roots) CheckCacheRoundTrip(*roots);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  std::string document =
      R"({"ads": {"interstitialInterval": 90, "rewardedEnabled": true, "networks": ["fake"]},)"
      R"( "crosspromotion": {"configName": "BtcDfYTeRNwpM", "enabled": true}, "rater": {"minLaunches": 3}})";
  seeds.Add("document", std::string(1, '\0') + document);
  auto roots = RemoteConfig::ParseDocument(document);
  auto file = SaveFile::Encipher(kSecret, RemoteConfig::CacheText(*roots));
  std::string stored(1, '\x01');
  stored.append(reinterpret_cast<const char*>(file.data()), file.size());
  seeds.Add("config.bin", stored);
  seeds.Add("cache-text", "\x02" + RemoteConfig::CacheText(*roots));
}
