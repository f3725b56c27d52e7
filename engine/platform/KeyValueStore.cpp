/*
 * Keeps typed preferences in a sorted map and stores them as one JSON file. The constructor loads
 * the file, the setters change the map and set dirty, and Save writes the whole map if dirty is
 * set; the destructor saves what is still pending. Each entry is written with a type tag, from
 * which Load restores the same variant alternative. A file that fails Load's checks is moved aside
 * if possible, and the store starts empty.
 */
#include "engine/platform/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Bumped when the file layout changes; files with another number are treated as damaged and kept aside.
constexpr int kFormat = 1;
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Runs the same strict encoder as Save: dump() throws on invalid UTF-8, so text accepted here can
// be encoded there.
bool IsUtf8(std::string_view text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// Matches the stored type exactly and returns a copy. A missing key and a key of another type both
// give nullopt, so callers that accept two types look twice.
template <class T>
std::optional<T> Find(
    const std::map<std::string, std::variant<int, float, std::string, std::int64_t>, std::less<>>& values,
    std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return std::nullopt;
}

struct DefaultHolder {
  // Statics are destroyed in reverse order of construction. Touching the log here builds its state
  // first, so it is still alive when the default store saves (and may log) at exit.
  DefaultHolder() { Log::RemoveSink(0); }
  std::unique_ptr<KeyValueStore> store;
};

DefaultHolder& Holder() {
  static DefaultHolder holder;
  return holder;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file(std::move(file)) { Load(); }

KeyValueStore::~KeyValueStore() {
  if (dirty) Save();
}

void KeyValueStore::Load() {
  if (!Files::Exists(file)) return;  // first run

  std::string problem;
  std::error_code sizeError;
  const auto size = fs::file_size(file, sizeError);
  // A file of exactly 4194304 bytes is still read. If the size cannot be found, ReadAll decides.
  if (!sizeError && size > kMaxFileBytes) {
    // Settings are a few hundred bytes; a huge file is damage (or an attack), not something to read whole.
    problem = "larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB";
  } else if (std::optional<std::string> text = Files::ReadAll(file)) {
    try {
      json root = json::parse(*text);
      if (!root.is_object()) throw std::runtime_error("not a JSON object");
      // A missing format reads as null, which differs from kFormat too.
      if (root.value("format", json()) != kFormat) throw std::runtime_error("unknown format");
      const json& entries = root.at("values");
      if (!entries.is_object()) throw std::runtime_error("\"values\" is not an object");
      for (const auto& [key, entry] : entries.items()) {
        // at() and get_ref() throw on a missing member or a wrong type, which the handler below
        // treats as damage.
        const std::string& type = entry.at("type").get_ref<const std::string&>();
        const json& value = entry.at("value");
        if (type == "int" && value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
          values[key] = value.get<int>();
        } else if (type == "long" && value.is_number_integer() &&
                   (value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()
                        : true)) {
          // Non-negative numbers parse as unsigned, so 9223372036854775808 would be a valid
          // integer to the parser but overflow here; the condition above refuses it.
          values[key] = value.get<std::int64_t>();
        } else if (type == "float" && value.is_number() &&
                   std::abs(value.get<double>()) <= std::numeric_limits<float>::max()) {
          // The range is checked as double because a number such as 1e39 does not fit a float.
          values[key] = value.get<float>();
        } else if (type == "string" && value.is_string()) {
          values[key] = value.get<std::string>();
        } else {
          // One bad entry rejects the whole file.
          throw std::runtime_error("bad value for key \"" + key + "\"");
        }
      }
      return;
    } catch (const std::exception& error) {
      problem = error.what();
    }
  } else {
    problem = "unreadable";
  }

  // Drops entries read before the bad one. dirty stays false, so a file that could not be moved is
  // not overwritten until a preference changes.
  values.clear();
  damaged = true;
  fs::path aside = file;
  aside += ".damaged";
  if (Files::Rename(file, aside)) {
    Log::Error("Preferences file {} is damaged ({}); kept as {}, starting with empty preferences",
               file.string(), problem, aside.string());
  } else {
    Log::Error(
        "Preferences file {} is damaged ({}) and could not be moved aside; it will be replaced on the "
        "next save, starting with empty preferences",
        file.string(), problem);
  }
}

// A stored long of 7 reads as 7, while 5000000000 gives the default. Floats and strings are not
// converted.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  if (auto value = Find<int>(values, key)) return *value;
  // A long that fits reads as an int too: both are whole numbers.
  if (auto value = Find<std::int64_t>(values, key);
      value && *value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max())
    return static_cast<int>(*value);
  return defaultValue;
}

std::int64_t KeyValueStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
  if (auto value = Find<std::int64_t>(values, key)) return *value;
  if (auto value = Find<int>(values, key)) return *value;
  return defaultValue;
}

// Whole numbers are not converted: a key stored as int 3 gives the default.
float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  return Find<float>(values, key).value_or(defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  // Moves out of the copy that Find returned, so the store keeps its string.
  if (auto value = Find<std::string>(values, key)) return std::move(*value);
  return std::string(defaultValue);
}

// The typed setters all end here, and the type of the value picks the tag in the file. Equality
// includes that type: long 1 over int 1 is a change, while int 1 again leaves dirty alone and
// causes no write.
void KeyValueStore::Set(std::string_view key, Value value) {
  if (!IsUtf8(key)) {
    Log::Warning("Preference key is not valid UTF-8; not stored");
    return;
  }
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }

void KeyValueStore::SetLong(std::string_view key, std::int64_t value) { Set(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN. The library would write null, which Load refuses as a bad value,
  // losing every preference with it.
  if (!std::isfinite(value)) {
    Log::Warning("Preference \"{}\" refused: {} cannot be stored", key, value);
    return;
  }
  Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  // A single invalid string would keep Save from encoding any of the preferences.
  if (!IsUtf8(value)) {
    Log::Warning("Preference \"{}\" refused: the string is not valid UTF-8", key);
    return;
  }
  Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  dirty = true;
}

void KeyValueStore::DeleteAll() {
  if (values.empty()) return;
  values.clear();
  dirty = true;
}

// dirty is cleared only after the write succeeds, so after a failure a later call or the
// destructor tries again.
bool KeyValueStore::Save() {
  if (!dirty) return true;
  json entries = json::object();
  for (const auto& [key, value] : values) {
    std::visit(
        [&, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          const char* type = std::is_same_v<T, int>            ? "int"
                             : std::is_same_v<T, std::int64_t> ? "long"
                             : std::is_same_v<T, float>        ? "float"
                                                               : "string";
          // A float widens to double, 0.1 being written as 0.10000000149011612, and narrows back
          // to the same float. The tag is what tells int 3 from long 3.
          entries[key] = {{"type", type}, {"value", v}};
        },
        value);
  }
  json root = {{"format", kFormat}, {"values", std::move(entries)}};

  std::string text;
  try {
    text = root.dump(2) + "\n";
  } catch (const json::exception& error) {
    // Unreachable while Set* validates UTF-8; kept so a bug cannot throw out of the destructor.
    Log::Error("Could not encode preferences for {}: {}", file.string(), error.what());
    return false;
  }
  fs::path folder = file.parent_path();
  // A bare file name has no parent folder to create.
  if (!folder.empty() && !Files::Exists(folder) && !Files::CreateFolders(folder)) return false;
  if (!Files::WriteAtomic(file, text)) return false;
  dirty = false;
  return true;
}

KeyValueStore& KeyValueStore::Default() {
  DefaultHolder& holder = Holder();
  // Also runs again after SetDefault was given null.
  if (!holder.store) holder.store = std::make_unique<KeyValueStore>(DataFolder::Path() / "prefs.json");
  return *holder.store;
}

// The replaced store is destroyed here and saves itself if dirty. References obtained from
// Default() before this call are then no longer valid.
void KeyValueStore::SetDefault(std::unique_ptr<KeyValueStore> store) { Holder().store = std::move(store); }

}  // namespace engine
