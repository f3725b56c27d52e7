#pragma once
// The manifest of promoted apps: {"Android":{"version":N,"itemlist":[{...}]}} from the title data, the
// cache file or the packaged fallback. Everything in it is untrusted: names that become folders or files
// are checked before any path is built from them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace OVFramework::Services::Promotion {

enum class CrosspromotionResType { None = 0, Icon = 1, Promotion = 2 };
enum class CrosspromotionType { None = 0, Icon = 1, Native = 2, Banner = 3 };
std::string_view ToString(CrosspromotionType type);

class CrosspromotionManifestItem {
 public:
  static CrosspromotionManifestItem FromJson(const nlohmann::json& item);

  std::string BundleId;
  std::string IconText;
  std::string IconUrl;
  std::string Lang;
  std::string Name;
  std::string Platform;
  std::string PromotionImageUrl;
  std::string PromotionText;
  std::string StoreUrl;
  // Safe file names (letters, digits, '.', '_', '-'); none when the URL gives no such name.
  std::optional<std::string> IconFileName;
  std::optional<std::string> PromotionImageFileName;

  bool CanPromotionPromo() const { return PromotionImageFileName.has_value(); }
  void Setup() {}

  // The text after the URL's last "/", without any query or fragment; none unless it is a safe name.
  static std::optional<std::string> FileNameOf(std::string_view url);
  // From a store link: after the first "=" up to "&" for an http(s) link; the whole text otherwise.
  static std::string BundleIdFromUrl(std::string_view url);
  static bool IsSafeFileName(std::string_view name);
};

class CrosspromotionManifest {
 public:
  static constexpr std::size_t MaxTextBytes = 256u << 10;
  static constexpr std::size_t MaxItems = 64;

  // None for empty text, text that is not a JSON object, or one without an "Android" object.
  static std::optional<CrosspromotionManifest> FromText(std::string_view text);

  int Version = 0;
  std::vector<CrosspromotionManifestItem> Items;

  bool IsValid() const { return Version > 0 && !Items.empty(); }
  void Setup() {}
};

}  // namespace OVFramework::Services::Promotion
