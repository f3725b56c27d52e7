/*
 * Keeps scheduled notifications in memory for the plug-in and the platform layer and rewrites the
 * whole JSON file after a change. Both classes turn their own parameter type into
 * ScheduledNotification and share the code that formats the due time and writes the list. The
 * platform layer ignores scheduling and cancelling until Initialize; the plug-in needs no such
 * call.
 */
#include "engine/sdk/FakeNotifications.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Takes both system and local time points. Fractions are rounded down: 09:07:03.9 on 1 May 2024
// gives "2024-05-01T09:07:03", with "Z" added for UTC.
template <class Clock, class Duration>
std::string Iso(std::chrono::time_point<Clock, Duration> at, bool utc) {
  using namespace std::chrono;
  auto seconds = floor<std::chrono::seconds>(at);
  auto day = floor<days>(seconds);
  year_month_day ymd{day};
  hh_mm_ss time{seconds - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(), utc ? "Z" : "");
}

void WriteList(const std::filesystem::path& file, const std::vector<ScheduledNotification>& list) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (auto& n : list)
    out.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"data", n.data}, {"due", n.due}});
  // Invalid UTF-8 in a text is replaced, since dump would otherwise throw. A failed write is
  // logged only if writing this file was not disabled on purpose.
  if (!Files::WriteAtomic(file, out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) &&
      !DataFolder::IsWriteDisabled(file))
    Log::Warning("Could not write {}", file.filename().string());
}

}  // namespace

std::filesystem::path FakeNotificationPlugin::File() const {
  return file.empty() ? DataFolder::Path() / kDefaultFileName : file;
}

// The caller supplies the id. Sending the same id twice keeps both entries.
void FakeNotificationPlugin::Send(const NotificationParams& params) {
  sent.push_back(params);
  auto now = clock ? clock() : std::chrono::system_clock::now();
  ScheduledNotification n;
  n.id = params.id;
  n.title = params.title;
  n.text = params.message;
  n.data = params.callbackData;
  n.delay = params.delay;
  n.due = Iso(now + params.delay, true);
  scheduled.push_back(std::move(n));
  Write();
}

// Clears the sent list too, so Sent() covers only the time since the last cancel. The id counter
// keeps running.
void FakeNotificationPlugin::CancelAll() {
  ++cancels;
  scheduled.clear();
  sent.clear();
  Write();
}

void FakeNotificationPlugin::Write() const { WriteList(File(), scheduled); }

std::filesystem::path FakeNotificationPlatform::File() const {
  return file.empty() ? DataFolder::Path() / kDefaultFileName : file;
}

void FakeNotificationPlatform::Initialize(const std::vector<NotificationChannel>& value) {
  // The first call decides the channels; later ones change nothing.
  if (initialized) return;
  initialized = true;
  channels = value;
}

int FakeNotificationPlatform::ScheduleNotification(const PlatformNotification& notification,
                                                   std::chrono::local_seconds deliveryTime) {
  if (!initialized) return -1;
  // The id is set on a copy, so one the caller filled in is ignored and reaches neither list. Ids
  // start at 1, which keeps them apart from the -1 returned before Initialize.
  PlatformNotification copy = notification;
  copy.id = nextId++;
  copy.deliveryTime = deliveryTime;
  notifications.push_back(copy);
  ScheduledNotification n;
  n.id = copy.id;
  n.title = copy.title;
  n.text = copy.body;
  n.data = copy.data;
  n.deliveryTime = deliveryTime;
  n.due = Iso(deliveryTime, false);
  scheduled.push_back(std::move(n));
  Write();
  return copy.id;
}

void FakeNotificationPlatform::CancelAllScheduledNotifications() {
  if (!initialized) return;
  ++cancels;
  scheduled.clear();
  notifications.clear();
  Write();
}

std::optional<PlatformNotification> FakeNotificationPlatform::GetLastNotification() {
  if (!initialized) return std::nullopt;
  // Empties the stored notification while returning it, so a second call answers nullopt.
  return std::exchange(opened, std::nullopt);
}

void FakeNotificationPlatform::Write() const { WriteList(File(), scheduled); }

}  // namespace engine
