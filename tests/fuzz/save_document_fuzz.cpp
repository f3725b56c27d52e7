// The save file as stored, the same bytes wrapped in a valid header (plain or enciphered, so the
// payload decoder is reached past the check word), and the raw payload. Whatever reads must write back
// to bytes that read again to the same document.
#include <vector>

#include "game/core/SaveArray.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveFormatError.h"
#include "game/core/SaveObject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SaveFraming.h"

using namespace OVFramework::Core;
using vardosk::fuzz::Bytes;

namespace {

using vardosk::fuzz::FrameSave;
using vardosk::fuzz::SaveKey;

// Every form the game writes must read back to a document that writes the same bytes.
void CheckRoundTrips(const SaveDocument& document) {
  const std::vector<std::uint8_t> key = SaveKey();
  for (bool enciphered : {false, true}) {
    std::span<const std::uint8_t> use =
        enciphered ? std::span<const std::uint8_t>(key) : std::span<const std::uint8_t>{};
    auto file = document.ToFileBytes(use);
    auto again = SaveDocument::FromFileBytes(file, use);
    FUZZ_REQUIRE(again != nullptr);
    FUZZ_REQUIRE(again->ToFileBytes(use) == file);
    FUZZ_REQUIRE(again->Version() == document.Version());
  }
  auto raw = document.ToRawBytes();
  auto fromRaw = SaveDocument::FormRawBytes(raw);
  FUZZ_REQUIRE(fromRaw != nullptr && fromRaw->ToRawBytes() == raw);
  auto fromText = SaveDocument::FromCompressedBase64String(document.ToCompressedBase64String());
  FUZZ_REQUIRE(fromText != nullptr && fromText->ToRawBytes() == raw);
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the form; the rest is the file or the payload.
  Bytes input(data + 1, size - 1);
  const std::vector<std::uint8_t> key = SaveKey();
  std::unique_ptr<SaveDocument> document;
  try {
    switch (data[0] % 4) {
      case 0:
        document = SaveDocument::FromFileBytes(input, key);
        break;
      case 1:
        document = SaveDocument::FromFileBytes(FrameSave(input, false), key);
        break;
      case 2:
        document = SaveDocument::FromFileBytes(FrameSave(input, true), key);
        break;
      default:
        document = SaveDocument::FormRawBytes(input);
        break;
    }
  } catch (const SaveFormatError&) {
    return 0;  // refused by name: what the loader expects
  }
  if (document) CheckRoundTrips(*document);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  SaveDocument document(3);
  auto inner = std::make_unique<SaveObject>();
  inner->Set("Coins", 1500);
  inner->Set("Music", true);
  inner->Set("Name", "Rook");
  inner->Set("Sensitivity", 0.4);
  auto list = std::make_unique<SaveArray>();
  list->Add(1);
  list->Add("two");
  inner->Set("List", std::move(list));
  document.Root().Set("User", std::move(inner));
  document.Root().Set("Level", 12);
  const std::vector<std::uint8_t> key = SaveKey();
  auto raw = document.ToRawBytes();
  auto withForm = [](std::uint8_t form, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out{form};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
  };
  seeds.Add("stored-enciphered", withForm(0, document.ToFileBytes(key)));
  seeds.Add("stored-plain", withForm(0, document.ToFileBytes({})));
  seeds.Add("framed-plain", withForm(1, raw));
  seeds.Add("framed-enciphered", withForm(2, raw));
  seeds.Add("raw", withForm(3, raw));
  seeds.Add("raw-empty-root", withForm(3, SaveDocument(0).ToRawBytes()));
}
