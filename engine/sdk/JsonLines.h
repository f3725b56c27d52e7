#pragma once
// Appends one JSON object per line, members in the order given, to a file a person can read (the analytics
// stand-ins' logs).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLines {
 public:
  explicit JsonLines(std::filesystem::path file) : file(std::move(file)) {}
  const std::filesystem::path& File() const { return file; }
  // Logged and false when the file cannot be written; the caller goes on.
  bool Append(const nlohmann::ordered_json& line) const;
  // The current UTC time as "yyyy-MM-ddTHH:mm:ss.fffZ".
  static std::string UtcStamp();

 private:
  std::filesystem::path file;
};

}  // namespace engine
