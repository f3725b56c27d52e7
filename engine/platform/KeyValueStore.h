#pragma once
// Small typed preferences store (volume, sensitivity, last server...), kept as one JSON file.
// Main thread only: nothing here is locked.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
 public:
  // Loads `file` if it exists. A file that cannot be read or parsed, or over 4 MiB, is logged, moved aside to
  // `<file>.damaged` (replacing an older damaged copy) and the store starts empty.
  explicit KeyValueStore(std::filesystem::path file);
  // Saves if anything changed since the last save.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A value keeps the type it was set with: reading it as another type returns the default (a long
  // that fits reads as an int).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Any whole number, whether it was set as an int or a long (counters that may pass 2^31).
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Setting a key replaces its value and type. Keys and strings must be UTF-8 and floats finite (JSON
  // cannot hold anything else); other values are refused with a warning and the key is left unchanged.
  void SetInt(std::string_view key, int value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store atomically if it changed (creating the folder if needed). False, with an error
  // logged, when the write failed; the changes stay pending and are retried by the next Save.
  bool Save();
  bool HasUnsavedChanges() const { return dirty; }
  // The file was there but could not be used (kept aside as damaged): what it held is lost.
  bool LoadedDamaged() const { return damaged; }
  const std::filesystem::path& File() const { return file; }

  // Process-wide store on DataFolder::Path()/"prefs.json", created on first use. It is saved when it is
  // replaced and at normal process exit; the frame loop should still Save() at moments that matter.
  static KeyValueStore& Default();
  // Replaces the default store (tests); the previous one is saved first. nullptr returns to the lazily
  // created store.
  static void SetDefault(std::unique_ptr<KeyValueStore> store);

 private:
  using Value = std::variant<int, float, std::string, std::int64_t>;

  void Load();
  void Set(std::string_view key, Value value);

  std::filesystem::path file;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
  bool damaged = false;
};

}  // namespace engine
