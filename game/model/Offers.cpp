/*
 * Creates the two offers on demand, drives their sessions from the engine's callbacks and stores
 * them as two entries of one save object. The callbacks walk CurrentOffers, while Save and Load
 * use the accessors directly. Both routes reach the same instances, so state loaded before Start
 * is still there when the sessions begin.
 */
#include "game/model/Offers.h"

#include "game/model/ModelApp.h"
#include "game/model/SaveRead.h"

namespace OVFramework::Framework::Store::Offer {

Offer::WeaponTry& Offers::WeaponTry() {
  if (!_weaponTry) _weaponTry = std::make_unique<Offer::WeaponTry>();
  return *_weaponTry;
}

Offer::VideoBonus& Offers::VideoBonus() {
  if (!_videoBonus) _videoBonus = std::make_unique<Offer::VideoBonus>();
  return *_videoBonus;
}

const std::array<IOffer*, 2>& Offers::CurrentOffers() {
  // Testing the first slot is enough because both are filled in one assignment. The pointers stay
  // valid as the owning members are not reset once set.
  if (!_currentOffers[0]) _currentOffers = {&WeaponTry(), &VideoBonus()};
  return _currentOffers;
}

void Offers::Start() {
  for (auto* offer : CurrentOffers()) {
    // Init runs once here, before the first session; a later resume starts a session without it.
    offer->Init();
    offer->OnStartSession();
  }
}

void Offers::OnApplicationPause(bool paused) {
  for (auto* offer : CurrentOffers()) {
    // Pausing ends the session and resuming starts another on the same offer objects.
    if (paused)
      offer->OnEndSession();
    else
      offer->OnStartSession();
  }
}

void Offers::OnDestroy() {
  for (auto* offer : CurrentOffers()) {
    offer->Deinit();
    offer->OnEndSession();
  }
}

std::unique_ptr<Core::SaveValue> Offers::Save(Core::SaveDocument& document) {
  auto object = std::make_unique<Core::SaveObject>();
  // The accessor creates an offer that does not exist yet, so both entries are written even before
  // Start.
  object->Set(SaveTag::WeaponTry, WeaponTry().Save(document));
  object->Set(SaveTag::VideoBonus, VideoBonus().Save(document));
  return object;
}

void Offers::Load(const Core::SaveValue* value, Core::SaveDocument& document) {
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "Offers");
    return;
  }
  // An absent entry leaves that offer as it is, so a save holding just one of them still loads.
  if (object->Has(SaveTag::WeaponTry)) WeaponTry().Load((*object)[SaveTag::WeaponTry], document);
  if (object->Has(SaveTag::VideoBonus)) VideoBonus().Load((*object)[SaveTag::VideoBonus], document);
}

}  // namespace OVFramework::Framework::Store::Offer
