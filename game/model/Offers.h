/*
 * Declares the component that gives the offers a shared lifetime and one place in the save.
 * Callers get references or borrowed pointers, valid while the component lives.
 */
#pragma once
// Owns the two offers (weapon try first, then video bonus) and saves them under "Offers".
#include <array>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/core/ISaveable.h"
#include "game/model/VideoBonus.h"
#include "game/model/WeaponTry.h"

namespace OVFramework::Framework::Store::Offer {

class Offers : public engine::Behaviour, public Core::ISaveable {
 public:
  // Keep the order in step with the names array in the EnumNames specialisation below.
  enum class SaveTag { WeaponTry = 0, VideoBonus = 1 };

  // The Offer:: qualifier is needed because inside the class the plain name means this method, not
  // the type.
  Offer::WeaponTry& WeaponTry();
  Offer::VideoBonus& VideoBonus();
  const std::array<IOffer*, 2>& CurrentOffers();

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Empty because the offers' state travels through Save and Load.
  template <class V>
  void Fields(V&) {}

 private:
  std::unique_ptr<Offer::WeaponTry> _weaponTry;
  std::unique_ptr<Offer::VideoBonus> _videoBonus;
  // Borrowed from the two owners above. A null first slot means not filled yet.
  std::array<IOffer*, 2> _currentOffers{};
};

}  // namespace OVFramework::Framework::Store::Offer

template <>
struct engine::EnumNames<OVFramework::Framework::Store::Offer::Offers::SaveTag> {
  static constexpr std::string_view names[] = {"WeaponTry", "VideoBonus"};
};
