/*
 * Holds the player's identity and keeps it in step with the backend and the save file.
 * UpdateAvatar and UpdateName send a value first and store it through the setters only after
 * success, so the change events follow the backend's consent. Update works the other way, taking
 * backend values in and uploading local ones where the backend's are unusable. Save and Load move
 * the fields without raising events.
 */
#include "game/model/PlayerProfile.h"

#include <charconv>

#include "engine/base/Log.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/ModelApp.h"
#include "game/model/SaveRead.h"

using OVFramework::Framework::ModelApp;
using OVFramework::Framework::SaveRead;

namespace {

// A whole decimal number and nothing else; out-of-range text does not parse.
std::optional<int> ParseDecimal(const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand: "+7"
  // gives 7.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  // Parsing stops at the first non-digit, so end must reach last: "12a" is refused although 12 was
  // read. A lone "+" or empty text leaves nothing to parse.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

}  // namespace

void PlayerProfile::SetDisplayName(const std::string& value) {
  if (value.empty() || value == _displayName) return;
  // The field is set before the event, so listeners that read DisplayName get the new name.
  _displayName = value;
  OnDisplayNameChanged();
}

void PlayerProfile::SetAvatarIndex(int value) {
  if (value == _avatar) return;
  _avatar = value;
  OnAvatarChanged();
}

void PlayerProfile::UpdateAvatar(int index, Callback callback) {
  auto* client = ModelApp::PlayFab();
  if (!client) {
    engine::Log::Error("Must login playfab first!");
    if (callback) callback(false, "NotAuthenticated");
    return;
  }
  // The token expires when this profile is destroyed. The answer may come later than that, so the
  // lambda touches this only while the token lives; the caller's callback runs in both cases.
  std::weak_ptr<int> token = alive;
  client->ClientUpdateUserAvatarUrl(std::to_string(index),
                                    [this, token, index, callback](bool ok, const std::string& error) {
                                      if (!token.expired()) {
                                        if (ok)
                                          SetAvatarIndex(index);
                                        else
                                          engine::Log::Error("{}", error);
                                      }
                                      if (callback) callback(ok, error);
                                    });
}

void PlayerProfile::UpdateName(const std::string& name, Callback callback) {
  auto* client = ModelApp::PlayFab();
  if (!client) {
    engine::Log::Error("Must login playfab first!");
    if (callback) callback(false, "NotAuthenticated");
    return;
  }
  std::weak_ptr<int> token = alive;
  client->ClientUpdateUserDisplayName(name, [this, token, name, callback](bool ok, const std::string& error) {
    if (!token.expired()) {
      if (ok)
        SetDisplayName(name);
      else
        engine::Log::Error("{}", error);
    }
    if (callback) callback(ok, error);
  });
}

// A key missing from the map leaves its field alone and uploads nothing. Values taken over are
// assigned directly, without the per-field events; the single OnUserInfoUpdated at the end covers
// them all.
void PlayerProfile::Update(const std::map<std::string, std::string>* values) {
  if (!values) return;
  if (auto it = values->find("AvatarUrl"); it != values->end()) {
    // An avatar is stored as its index in decimal text, so "12" is taken over, while a picture
    // address does not parse and the local index is uploaded in its place.
    if (auto index = ParseDecimal(it->second))
      _avatar = *index;
    else
      UpdateAvatar(_avatar, nullptr);
  }
  if (auto it = values->find("DisplayName"); it != values->end()) {
    if (it->second.empty())
      UpdateName(_displayName, nullptr);
    else
      _displayName = it->second;
  }
  if (auto it = values->find("CountryCode"); it != values->end()) _countryCode = it->second;
  OnUserInfoUpdated();
}

std::unique_ptr<OVFramework::Core::SaveValue> PlayerProfile::Save(OVFramework::Core::SaveDocument&) {
  auto object = std::make_unique<OVFramework::Core::SaveObject>();
  // Empty texts are left out of the save, and Load keeps the current value for a missing tag. The
  // avatar is always written because 0 is a valid index.
  if (!_id.empty()) object->Set(SaveTag::Id, std::string_view(_id));
  if (!_displayName.empty()) object->Set(SaveTag::DisplayName, std::string_view(_displayName));
  if (!_countryCode.empty()) object->Set(SaveTag::CountryCode, std::string_view(_countryCode));
  object->Set(SaveTag::Avatar, _avatar);
  return object;
}

void PlayerProfile::Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument&) {
  // The cast gives null both for a null value and for one of another type; either way the profile
  // stays unchanged.
  auto* object = dynamic_cast<const OVFramework::Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "PlayerProfile");
    return;
  }
  if (auto id = SaveRead::String(*object, SaveTag::Id, "PlayerProfile")) _id = *id;
  if (auto name = SaveRead::String(*object, SaveTag::DisplayName, "PlayerProfile")) _displayName = *name;
  if (auto avatar = SaveRead::Int(*object, SaveTag::Avatar, "PlayerProfile")) _avatar = *avatar;
  if (auto code = SaveRead::String(*object, SaveTag::CountryCode, "PlayerProfile")) _countryCode = *code;
}
