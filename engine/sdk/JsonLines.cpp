/*
 * Opens the log anew for each append, adds one compact JSON line at its end and closes it, so no
 * file handle is held between calls.
 */
#include "engine/sdk/JsonLines.h"

#include <chrono>
#include <fstream>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace engine {

bool JsonLines::Append(const nlohmann::ordered_json& line) const {
  if (DataFolder::IsWriteDisabled(file)) return false;  // playing without saving: said once at start
  if (file.has_parent_path()) Files::CreateFolders(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::app);
  // Invalid UTF-8 in a string is written as U+FFFD; the default strict handler would throw
  // instead.
  if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out) {
    Log::Warning("Could not append to {}", file.filename().string());
    return false;
  }
  return true;
}

std::string JsonLines::UtcStamp() {
  using namespace std::chrono;
  auto now = floor<milliseconds>(system_clock::now());
  // Cutting to whole days leaves the time of day: 36 h after the epoch gives 1970-01-02 and 12:00.
  auto day = floor<days>(now);
  year_month_day ymd{day};
  hh_mm_ss time{now - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

}  // namespace engine
