#pragma once
// The save file's header around a payload, as the writer frames it (tag, check word, cipher flag), so
// a fuzzed payload gets past the check word and reaches the decoder.
#include <cstdint>
#include <span>
#include <vector>

#include "game/core/BuildSettings.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveStream.h"

namespace vardosk::fuzz {

inline std::vector<std::uint8_t> SaveKey() {
  auto key = OVFramework::Core::BuildSettings::DefaultSaveGameKey();
  return {key.begin(), key.end()};
}

inline std::vector<std::uint8_t> FrameSave(std::span<const std::uint8_t> payload, bool enciphered) {
  using OVFramework::Core::SaveDocument;
  std::vector<std::uint8_t> key = enciphered ? SaveKey() : std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> stored(payload.begin(), payload.end());
  OVFramework::Core::SaveStream stream(key);
  stream.Write(stored);
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < 4 && i < key.size(); ++i) mask |= static_cast<std::uint32_t>(key[i]) << (8 * i);
  std::uint32_t check = stream.Crc() ^ mask;
  std::vector<std::uint8_t> file(SaveDocument::BinaryTag.begin(), SaveDocument::BinaryTag.end());
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  file.push_back(enciphered ? 1 : 0);
  file.insert(file.end(), stored.begin(), stored.end());
  return file;
}

}  // namespace vardosk::fuzz
