#pragma once
// A random powerup unit for watching a rewarded video, offered after a growing number of level loads.
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveTag.h"
#include "game/model/IOffer.h"
#include "game/model/ItemData.h"

namespace OVFramework::Framework::Store::Offer {

struct VideoBonusConfig {
  bool Enabled = true;
  int LevelNumberToStartCount = 0;
  std::vector<int> MaxPlayCounts;
  std::vector<int> MaxPlayCountsForPayUser;  // ads-free profiles
  static const VideoBonusConfig Default;
};

struct VideoGift {
  Data::ItemData* Item = nullptr;
  int Amount = 0;
};

class VideoBonus : public IOffer, public Core::ISaveable {
 public:
  enum class SaveTag { PlayCount = 0, CanShowOffer = 1, CurrentMaxPlayCount = 2 };

  bool CanShowOffer() const override { return _canShowOffer; }
  int PlayCount() const { return _playCount; }
  int CurrentPlayCountIndex() const { return _currentMaxPlayCountIndex; }
  void SetCurrentPlayCountIndex(int value) { _currentMaxPlayCountIndex = value; }
  int MaxPlayCount() const;
  // A powerup of the inventory drawn anew on every call, while showable and a video is ready.
  std::optional<VideoGift> GetGift() const;
  void ShowedGift();
  const VideoBonusConfig& Config() const { return VideoBonusConfig::Default; }

  void Init() override;
  void Deinit() override { levelLoaded.Reset(); }
  void OnStartSession() override {}
  void OnEndSession() override {}
  // One level load reported by the application.
  void OnLevelLoaded();

  std::unique_ptr<Core::SaveValue> Save(Core::SaveDocument& document) override;
  void Load(const Core::SaveValue* value, Core::SaveDocument& document) override;

 private:
  int _playCount = 0;
  int _currentMaxPlayCountIndex = 0;
  bool _canShowOffer = false;
  engine::Subscription levelLoaded;
};

}  // namespace OVFramework::Framework::Store::Offer

template <>
struct engine::EnumNames<OVFramework::Framework::Store::Offer::VideoBonus::SaveTag> {
  static constexpr std::string_view names[] = {"PlayCount", "CanShowOffer", "CurrentMaxPlayCount"};
};
