/*
 * Parses manifest text into a version and a list of items. Faults in the outer structure reject
 * the whole text, while faults inside it only degrade the result: a wrong field reads as empty, a
 * bad version as 0, and a list entry that is not an object is skipped. A parsed manifest can
 * therefore still fail IsValid, which callers need to check separately.
 */
#include "game/services/Promotion/CrosspromotionManifest.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/base/Log.h"

namespace OVFramework::Services::Promotion {

namespace {

std::string Text(const nlohmann::json& item, const char* key) {
  // A missing key and a value of another type give the same empty string, so FromJson needs no
  // error path.
  auto it = item.find(key);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The version's text read as a whole number; 0 when it is not one (a JSON 3.0 included).
int VersionOf(const nlohmann::json& android) {
  auto it = android.find("version");
  if (it == android.end()) return 0;
  std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is not part of the number, so the end test makes
  // "12abc" 0 instead of 12. A value too large for int sets the error and also gives 0. "-2" is
  // accepted as -2, which IsValid later refuses.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace

std::string_view ToString(CrosspromotionType type) {
  switch (type) {
    case CrosspromotionType::None:
      return "None";
    case CrosspromotionType::Icon:
      return "Icon";
    case CrosspromotionType::Native:
      return "Native";
    case CrosspromotionType::Banner:
      return "Banner";
  }
  return "None";
}

bool CrosspromotionManifestItem::IsSafeFileName(std::string_view name) {
  // "." and ".." pass the character test below, yet as path parts they mean a folder, so they are
  // refused by name.
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

std::optional<std::string> CrosspromotionManifestItem::FileNameOf(std::string_view url) {
  // The query goes first because it may hold slashes: "a/icon.png?src=x/y" gives "icon.png", not
  // "y". A URL ending in "/" leaves an empty name and so gives none.
  auto cut = url.find_first_of("?#");
  if (cut != std::string_view::npos) url = url.substr(0, cut);
  auto slash = url.rfind('/');
  std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  if (!IsSafeFileName(name)) return std::nullopt;
  return std::string(name);
}

std::string CrosspromotionManifestItem::BundleIdFromUrl(std::string_view url) {
  if (!url.starts_with("http")) return std::string(url);
  auto eq = url.find('=');
  // For a link ending in "?id=com.a.b&hl=en" this leaves "com.a.b&hl=en", and the cut at "&" gives
  // "com.a.b". A link without "=" is kept from its start.
  std::string_view rest = eq == std::string_view::npos ? url : url.substr(eq + 1);
  auto amp = rest.find('&');
  return std::string(amp == std::string_view::npos ? rest : rest.substr(0, amp));
}

CrosspromotionManifestItem CrosspromotionManifestItem::FromJson(const nlohmann::json& item) {
  CrosspromotionManifestItem m;
  m.BundleId = Text(item, "bundleid");
  m.IconText = Text(item, "icontext");
  m.IconUrl = Text(item, "iconurl");
  m.Lang = Text(item, "lang");
  m.Name = Text(item, "name");
  m.Platform = Text(item, "platform");
  m.PromotionImageUrl = Text(item, "promotionimageurl");
  m.PromotionText = Text(item, "promotiontext");
  m.StoreUrl = Text(item, "url");
  // The promotion file name exists only with an icon URL, as the manifests have always been read.
  if (!m.IconUrl.empty()) {
    m.IconFileName = FileNameOf(m.IconUrl);
    if (!m.PromotionImageUrl.empty()) m.PromotionImageFileName = FileNameOf(m.PromotionImageUrl);
  }
  // An explicit bundle id wins; the store link is only a fallback.
  if (m.BundleId.empty() && !m.StoreUrl.empty()) m.BundleId = BundleIdFromUrl(m.StoreUrl);
  return m;
}

std::optional<CrosspromotionManifest> CrosspromotionManifest::FromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.size() > MaxTextBytes) {
    engine::Log::Warning("Crosspromotion manifest ignored: too large");
    return std::nullopt;
  }
  // The parser takes a NUL byte for the end of the text, so a manifest with bytes after one would
  // pass here and no longer read back the same from the cache file.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line tests.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto android = json.find("Android");
  if (android == json.end() || !android->is_object()) return std::nullopt;
  CrosspromotionManifest manifest;
  manifest.Version = VersionOf(*android);
  auto list = android->find("itemlist");
  if (list != android->end() && list->is_array()) {
    for (auto& item : *list) {
      if (!item.is_object()) continue;
      // Skipped entries do not count towards the limit, and items past the 64th are dropped
      // without rejecting the manifest.
      if (manifest.Items.size() >= MaxItems) break;
      manifest.Items.push_back(CrosspromotionManifestItem::FromJson(item));
    }
  }
  return manifest;
}

}  // namespace OVFramework::Services::Promotion
