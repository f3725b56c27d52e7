// The preferences file. A file that loads writes back to a file that loads to the same contents
// (its second write is byte for byte the first); a file that does not load is kept aside unchanged
// and the store starts empty.
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path File() { return vardosk::fuzz::ScratchFolder() / "prefs.json"; }

// Loads the file, marks it changed without changing it, and writes it again.
std::string Rewrite() {
  engine::KeyValueStore store(File());
  FUZZ_REQUIRE(!store.LoadedDamaged());
  store.SetString("fuzz.touched", "yes");
  FUZZ_REQUIRE(store.Save());
  store.DeleteKey("fuzz.touched");
  FUZZ_REQUIRE(store.Save());
  auto text = engine::Files::ReadAll(File());
  FUZZ_REQUIRE(text.has_value());
  return *text;
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = vardosk::fuzz::Text({data, size});
  fs::path damaged = File();
  damaged += ".damaged";
  std::error_code ignored;
  fs::remove(damaged, ignored);
  FUZZ_REQUIRE(engine::Files::WriteAll(File(), input));

  bool loaded;
  {
    engine::KeyValueStore store(File());
    loaded = !store.LoadedDamaged();
    if (!loaded) {
      FUZZ_REQUIRE(!store.HasKey("") && !store.HasKey("volume"));
      FUZZ_REQUIRE(!fs::exists(File()));
      FUZZ_REQUIRE(engine::Files::ReadAll(damaged) == std::string(input));
    }
  }
  if (!loaded) return 0;
  std::string first = Rewrite();
  std::string second = Rewrite();
  FUZZ_REQUIRE(first == second);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  fs::path file = vardosk::fuzz::ScratchFolder() / "seed-prefs.json";
  {
    engine::KeyValueStore store(file);
    store.SetInt("AppDataVersion", 12);
    store.SetLong("PlayFabDataVersion", 5000000000);
    store.SetFloat("Sensitivity", 0.35f);
    store.SetString("UserId", "0123456789abcdef0123456789abcdef");
    store.SetString("Language", "Русский");
    store.Save();
  }
  seeds.AddFile("prefs", file);
  fs::remove(file);
  {
    engine::KeyValueStore store(file);
    store.SetInt("only", -1);
    store.Save();
  }
  seeds.AddFile("one-key", file);
}
