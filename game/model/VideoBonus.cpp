/*
 * Counts level loads until a threshold is reached, then raises a flag that makes a gift available.
 * Init subscribes OnLevelLoaded, which does the counting; GetGift draws a powerup while the flag
 * is up, and ShowedGift lowers it so that counting resumes. The threshold comes from a ladder
 * whose step moves on with each offer. The step, count and flag are saved.
 */
#include "game/model/VideoBonus.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/model/ModelServices.h"
#include "game/model/PowerupData.h"
#include "game/model/ProfileData.h"
#include "game/model/SaveRead.h"

namespace OVFramework::Framework::Store::Offer {

// Ordinary profiles wait 1 load, then 2, then 3 for each later offer; ads-free ones wait 1, 3, 5,
// then 7.
const VideoBonusConfig VideoBonusConfig::Default{true, 0, {1, 2, 3, 3}, {1, 3, 5, 7}};

// Steps beyond the ends are clamped: for {1, 2, 3, 3}, step 9 reads the last entry, 3. An empty
// ladder gives 0.
int LadderValue(const std::vector<int>& ladder, int step) {
  if (ladder.empty()) return 0;
  int last = static_cast<int>(ladder.size()) - 1;
  return ladder[static_cast<std::size_t>(std::clamp(step, 0, last))];
}

int VideoBonus::MaxPlayCount() const {
  auto* user = ModelApp::User();
  bool paying = user && user->AdsFree();
  return LadderValue(paying ? Config().MaxPlayCountsForPayUser : Config().MaxPlayCounts,
                     _currentMaxPlayCountIndex);
}

void VideoBonus::Init() {
  levelLoaded = ModelApp::LevelLoaded().Subscribe([this] { OnLevelLoaded(); });
}

void VideoBonus::OnLevelLoaded() {
  // Loads are not counted while an offer is waiting.
  if (!Config().Enabled || _canShowOffer) return;
  if (ModelApp::CurrentLevel() <= Config().LevelNumberToStartCount) return;
  ++_playCount;
  if (_playCount < MaxPlayCount()) return;
  _canShowOffer = true;
  _playCount = 0;
  ++_currentMaxPlayCountIndex;
  ModelApp::SaveGame();
}

std::optional<VideoGift> VideoBonus::GetGift() const {
  // The flag stays up when no video is ready, so the offer is kept for a later call.
  if (!_canShowOffer || !ModelServices::CanShowIncentivizedVideo()) return std::nullopt;
  auto* inventory = ModelApp::GetInventory();
  if (!inventory) return std::nullopt;
  auto powerups = inventory->OfType<Powerup::PowerupData>();
  if (powerups.empty()) return std::nullopt;
  // The index is used unchecked, so this relies on Range leaving out its upper bound.
  int index = engine::Random::Range(0, static_cast<int>(powerups.size()));
  return VideoGift{powerups[static_cast<std::size_t>(index)], 1};
}

void VideoBonus::ShowedGift() {
  _canShowOffer = false;
  ModelApp::SaveGame();
}

std::unique_ptr<Core::SaveValue> VideoBonus::Save(Core::SaveDocument&) {
  auto object = std::make_unique<Core::SaveObject>();
  object->Set(SaveTag::CurrentMaxPlayCount, _currentMaxPlayCountIndex);
  if (_playCount != -1) object->Set(SaveTag::PlayCount, _playCount);
  object->Set(SaveTag::CanShowOffer, _canShowOffer);
  return object;
}

void VideoBonus::Load(const Core::SaveValue* value, Core::SaveDocument&) {
  auto* object = dynamic_cast<const Core::SaveObject*>(value);
  if (!object) {
    SaveRead::WarnNotObject(value, "VideoBonus");
    return;
  }
  // An absent step or flag falls back to 0 or false, whereas an absent count leaves the present
  // one in place.
  _currentMaxPlayCountIndex = SaveRead::Int(*object, SaveTag::CurrentMaxPlayCount, "VideoBonus").value_or(0);
  if (auto count = SaveRead::Int(*object, SaveTag::PlayCount, "VideoBonus")) _playCount = *count;
  _canShowOffer = SaveRead::Bool(*object, SaveTag::CanShowOffer, "VideoBonus").value_or(false);
}

}  // namespace OVFramework::Framework::Store::Offer
