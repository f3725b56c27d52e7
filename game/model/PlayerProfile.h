#pragma once
// The player's online identity, mirrored to the backend: id, display name, avatar index, country.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveObject.h"

class PlayerProfile : public OVFramework::Core::ISaveable {
 public:
  enum class SaveTag { Id = 0, DisplayName = 1, Avatar = 2, CountryCode = 3 };
  using Callback = std::function<void(bool ok, const std::string& error)>;

  const std::string& Id() const { return _id; }
  void SetId(const std::string& value) {
    if (value != _id) _id = value;
  }
  const std::string& DisplayName() const { return _displayName; }
  // Ignores an empty name.
  void SetDisplayName(const std::string& value);
  int AvatarIndex() const { return _avatar; }
  void SetAvatarIndex(int value);
  const std::string& CountryCode() const { return _countryCode; }
  void SetCountryCode(const std::string& value) { _countryCode = value; }

  // Sends the change to the backend and applies it locally once the backend took it.
  void UpdateAvatar(int index, Callback callback);
  void UpdateName(const std::string& name, Callback callback);
  // Takes the backend's profile ("AvatarUrl", "DisplayName", "CountryCode"); uploads the local values
  // where the backend has none usable. Null does nothing.
  void Update(const std::map<std::string, std::string>* values);

  std::unique_ptr<OVFramework::Core::SaveValue> Save(OVFramework::Core::SaveDocument& document) override;
  void Load(const OVFramework::Core::SaveValue* value, OVFramework::Core::SaveDocument& document) override;

  engine::Event<> OnDisplayNameChanged;
  engine::Event<> OnAvatarChanged;
  engine::Event<> OnUserInfoUpdated;

 private:
  std::string _id;
  std::string _displayName;
  int _avatar = 0;
  std::string _countryCode;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

template <>
struct engine::EnumNames<PlayerProfile::SaveTag> {
  static constexpr std::string_view names[] = {"Id", "DisplayName", "Avatar", "CountryCode"};
};
