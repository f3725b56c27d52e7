// The cross-promotion manifest (title data or the cache file). Names that become files must be safe
// whatever the URLs say; the list stays bounded; a manifest kept in the cache file reads back the same.
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "game/core/SaveFile.h"
#include "game/services/Promotion/CrosspromotionManifest.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace OVFramework::Services::Promotion;

namespace {

// No name is a valid outcome. A name that exists must also join to a path directly inside the
// folder: comparing the parent rules out subfolders as well as climbing out with "..".
void CheckName(const std::optional<std::string>& name) {
  if (!name) return;
  FUZZ_REQUIRE(CrosspromotionManifestItem::IsSafeFileName(*name));
  auto path = engine::Files::SafeJoin(vardosk::fuzz::ScratchFolder(), *name);
  FUZZ_REQUIRE(path && path->parent_path() == vardosk::fuzz::ScratchFolder());
}

// Compares field by field, including the file names, so a new item field has to be added here or
// the round trip will not cover it.
bool Same(const CrosspromotionManifest& a, const CrosspromotionManifest& b) {
  if (a.Version != b.Version || a.Items.size() != b.Items.size()) return false;
  for (std::size_t i = 0; i < a.Items.size(); ++i) {
    const auto& x = a.Items[i];
    const auto& y = b.Items[i];
    if (x.BundleId != y.BundleId || x.IconUrl != y.IconUrl || x.Name != y.Name || x.StoreUrl != y.StoreUrl ||
        x.PromotionImageUrl != y.PromotionImageUrl || x.IconFileName != y.IconFileName ||
        x.PromotionImageFileName != y.PromotionImageFileName || x.PromotionText != y.PromotionText)
      return false;
  }
  return true;
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = vardosk::fuzz::Text({data, size});
  auto manifest = CrosspromotionManifest::FromText(text);
  // Text that is no manifest is a normal result, and the cache is not tried with it.
  if (!manifest) return 0;
  FUZZ_REQUIRE(manifest->Items.size() <= CrosspromotionManifest::MaxItems);
  for (const auto& item : manifest->Items) {
    CheckName(item.IconFileName);
    CheckName(item.PromotionImageFileName);
    // A promotion image name requires an icon to go with it, either already named or at least with
    // a URL.
    if (item.PromotionImageFileName) FUZZ_REQUIRE(item.IconFileName || !item.IconUrl.empty());
  }
  // Each input overwrites the same scratch file. The text must come back byte for byte, and
  // parsing it again must give an equal manifest.
  OVFramework::Core::SaveFile cache("crosspromotion.json", vardosk::fuzz::ScratchFolder());
  cache.Write(text);
  std::string back = cache.Read();
  FUZZ_REQUIRE(back == text);
  auto again = CrosspromotionManifest::FromText(back);
  FUZZ_REQUIRE(again && Same(*manifest, *again));
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  // The folder macro must be a string literal, as it is joined to the path at compile time.
  seeds.AddFile("packaged", VARDOSK_SOURCE_DIR "/assets/Resources/Configs/BtcDfYTeRNwpM.txt");
  seeds.Add(
      "small",
      R"({"Android":{"version":"3","itemlist":[{"name":"Harbor Run","bundleid":"com.example.run",)"
      R"("iconurl":"https://cdn.example.com/icons/run.png?v=2","promotionimageurl":)"
      R"("https://cdn.example.com/promo/run_wide.jpg","url":"https://play.example.com/?id=com.x&hl=en"}]}})");
}
