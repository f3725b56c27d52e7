#pragma once
// Reads the fields of one JSON object from the backend without throwing. Absent (or null) fields give
// the default; a field of the wrong type, or a required one that is missing, marks the reader failed,
// and the caller rejects the whole answer. Whole numbers saturate at the ends of their type.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/DateTime.h"

namespace OVFramework::Framework::PlayFabSDK {

class PlayFabJsonReader {
 public:
  static constexpr bool Required = true;

  // A value that is not an object fails the reader at once.
  explicit PlayFabJsonReader(const nlohmann::json& value);

  bool Ok() const { return ok; }
  void Fail() { ok = false; }

  std::string String(std::string_view key, bool required = false);
  int Int(std::string_view key, bool required = false);
  std::uint32_t UInt(std::string_view key, bool required = false);
  // A data version: any non-negative whole number, kept in 64 bits so a large one never wraps.
  std::int64_t Version(std::string_view key, bool required = false);
  bool Bool(std::string_view key, bool required = false);
  // Null when absent (or failed).
  const nlohmann::json* Object(std::string_view key, bool required = false);
  const nlohmann::json* Array(std::string_view key, bool required = false);
  // ISO-8601 text; nullopt when absent. A text that is not a date fails the reader.
  std::optional<Core::DateTime> Date(std::string_view key, bool required = false);

  // "2024-05-06T12:00:00Z", with optional fraction and offset ("+02:00"); no offset counts as UTC.
  static std::optional<Core::DateTime> ParseIso8601(std::string_view text);
  // A whole JSON number clamped to 32 bits; nullopt for anything else (floats included).
  static std::optional<int> SaturatedInt(const nlohmann::json& value);

 private:
  const nlohmann::json* Find(std::string_view key, bool required);

  const nlohmann::json& value;
  bool ok;
};

}  // namespace OVFramework::Framework::PlayFabSDK
