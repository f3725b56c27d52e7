// Save file encoding and decoding for a document of 200 inventory items, as the game writes it on a
// physics step after a change: tree to bytes, RC4, check word (and the reverse). Files are not touched.
#include <benchmark/benchmark.h>

#include <string>

#include "game/core/BuildSettings.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveObject.h"
#include "game/core/SaveStream.h"

namespace {

using OVFramework::Core::SaveDocument;
using OVFramework::Core::SaveObject;

SaveDocument MakeDocument(int items) {
  SaveDocument document;
  auto prefs = std::make_unique<SaveObject>();
  auto ints = std::make_unique<SaveObject>();
  ints->Set("MusicEnabled", 1);
  ints->Set("AudioEnabled", 1);
  prefs->Set("Int", std::move(ints));
  document.Root().Set("CustomPrefs", std::move(prefs));
  auto inventory = std::make_unique<SaveObject>();
  for (int i = 0; i < items; ++i) {
    auto item = std::make_unique<SaveObject>();
    item->Set("Amount", i * 3);
    item->Set("Initialized", true);
    inventory->Set("item_" + std::to_string(i), std::move(item));
  }
  document.Root().Set("Inventory", std::move(inventory));
  auto user = std::make_unique<SaveObject>();
  user->Set("SoftCurrency", 123456);
  user->Set("SelectedWeapon", "weapon_ak");
  document.Root().Set("User", std::move(user));
  return document;
}

void EncodeEncipherCheck(benchmark::State& state) {
  SaveDocument document = MakeDocument(200);
  auto key = OVFramework::Core::BuildSettings::DefaultSaveGameKey();
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = document.ToFileBytes(key);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(EncodeEncipherCheck)->Unit(benchmark::kMicrosecond);

void CheckDecipherDecode(benchmark::State& state) {
  auto key = OVFramework::Core::BuildSettings::DefaultSaveGameKey();
  auto bytes = MakeDocument(200).ToFileBytes(key);
  for (auto _ : state) {
    auto document = SaveDocument::FromFileBytes(bytes, key);
    benchmark::DoNotOptimize(document.get());
  }
}
BENCHMARK(CheckDecipherDecode)->Unit(benchmark::kMicrosecond);

// The floor under both: RC4 and CRC-32 over the same number of payload bytes.
void CipherAndCheckOnly(benchmark::State& state) {
  auto key = OVFramework::Core::BuildSettings::DefaultSaveGameKey();
  auto bytes = MakeDocument(200).ToRawBytes();
  for (auto _ : state) {
    OVFramework::Core::SaveStream stream(key);
    stream.Write(bytes);
    benchmark::DoNotOptimize(stream.Crc());
  }
  state.counters["payload_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(CipherAndCheckOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
