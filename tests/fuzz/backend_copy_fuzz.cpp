// The backend's copy of the save (the root object alone, in Base64) and the Base64 codec under it.
// The codec accepts only what it writes, so a decoded text encodes back to itself; a copy that reads
// writes a text that reads to the same tree.
#include <string>

#include "engine/platform/Base64.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveFormatError.h"
#include "game/core/SaveObject.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace OVFramework::Core;
using vardosk::fuzz::Bytes;

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  std::string_view text = vardosk::fuzz::Text(bytes);

  auto decoded = engine::Base64::Decode(text);
  if (decoded) FUZZ_REQUIRE(engine::Base64::Encode(*decoded) == text);
  auto encoded = engine::Base64::Encode(bytes);
  auto back = engine::Base64::Decode(encoded);
  FUZZ_REQUIRE(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()));

  std::unique_ptr<SaveObject> root;
  try {
    root = SaveObject::FromBase64String(text);
  } catch (const SaveFormatError&) {
    return 0;
  }
  if (!root) return 0;
  std::string written = root->ToBase64String();
  auto again = SaveObject::FromBase64String(written);
  FUZZ_REQUIRE(again != nullptr);
  FUZZ_REQUIRE(again->ToBase64String() == written);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  SaveObject root;
  root.Set("Coins", 250);
  root.Set("Name", "Quinn");
  auto levels = std::make_unique<SaveArray>();
  for (int stars : {3, 2, 0}) levels->Add(stars);
  root.Set("Stars", std::move(levels));
  auto prefs = std::make_unique<SaveObject>();
  prefs->Set("Music", false);
  prefs->Set("Volume", 0.75);
  root.Set("CustomPrefs", std::move(prefs));
  seeds.Add("copy", root.ToBase64String());
  seeds.Add("empty-root", SaveObject().ToBase64String());
  seeds.Add("not-a-copy", engine::Base64::Encode(std::string_view("plain bytes")));
}
