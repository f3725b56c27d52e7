/*
 * Decides whether the player may be asked to rate the app and records what came of it. The methods
 * are static: the ask count, last day and rated flag live in the key/value store, the limits come
 * from the remote configuration, and the only state held in memory is the feedback callback.
 * AskForRating advances the count and day that CanAskForRating tests, so it has to run for a
 * prompt to count. GoRating then splits the answer: enough stars return true, fewer set the flag
 * that stops further prompts.
 */
#include "game/services/Rater/AppRater.h"

#include <cctype>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/AppDateTime.h"
#include "game/services/IsoDate.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Framework::Rater {

using Services::IsoDate::FormatDay;
using Services::IsoDate::ParseDay;

namespace {
std::function<void()>& FeedbackOpener() {
  static std::function<void()> opener;
  return opener;
}
}  // namespace

const AppRater::Config& AppRater::Config::Default() {
  static const Config defaults;
  return defaults;
}

std::string AppRater::Config::GetOSUrl() {
  return "market://details?id=" + Services::ServicePlatform::AppId();
}

AppRater::Config AppRater::GetConfig() {
  return Services::RemoteConfig::Get<Config>(RemoteKey, Config::Default());
}

bool AppRater::AskedForRating() {
  // With MaxAskTime 1, one AskForRating call stores 1, and 1 >= 1 closes the prompt.
  return engine::KeyValueStore::Default().GetInt(SaveTag::AskedForRating, 0) >= GetConfig().MaxAskTime;
}

bool AppRater::HasRated() { return engine::KeyValueStore::Default().GetInt(SaveTag::HasRated, 0) != 0; }

bool AppRater::CanAskForRating() {
  if (AskedForRating() || HasRated() || !GetConfig().Enabled) return false;
  if (!Services::ServicePlatform::InternetReachable()) return false;
  auto last = ParseDay(engine::KeyValueStore::Default().GetString(SaveTag::LastAskedDate, ""));
  if (!last) return true;  // never asked, or a text we cannot read
  auto today = Core::AppDateTime::UtcNow().Date();
  // The stored text holds only the day, so UTC calendar days count, not 24 hours: asked on the
  // 3rd, allowed again on the 4th. A clock set back gives a negative span and refuses.
  return today - *last >= Core::TimeSpan::FromDays(1);
}

bool AppRater::GoRating(int starNum) {
  if (starNum >= NumberOfStarToAcceptReview()) return true;
  engine::KeyValueStore::Default().SetInt(SaveTag::HasRated, 1);
  return false;
}

void AppRater::AskForRating() {
  auto& store = engine::KeyValueStore::Default();
  int asked = store.GetInt(SaveTag::AskedForRating, 0);
  // Stops at the largest value, since signed overflow is undefined.
  if (asked < INT32_MAX) ++asked;
  store.SetInt(SaveTag::AskedForRating, asked);
  store.SetString(SaveTag::LastAskedDate, FormatDay(Core::AppDateTime::UtcNow()));
  store.Save();
}

void AppRater::SendMail() {
  if (FeedbackOpener())
    FeedbackOpener()();
  else
    engine::Log::Warning("No feedback page is set");
}

void AppRater::ContinueToRateURL() { engine::Device::OpenUrl(Config::GetOSUrl()); }

std::string AppRater::MyEscape(std::string_view url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High four bits first, then the low four: '/' is 0x2F and becomes %2F.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  std::string result;
  // A literal plus already became %2B above, so each '+' left here stands for a space.
  for (char c : out) result += c == '+' ? std::string("%20") : std::string(1, c);
  return result;
}

void AppRater::SetFeedbackOpener(std::function<void()> opener) { FeedbackOpener() = std::move(opener); }

}  // namespace OVFramework::Framework::Rater
