/*
 * Pairs each talent type with its own coefficient list and arithmetic. A caller holding a
 * TalentData reaches the right version through the virtual methods, handing over either a
 * parameter set or a type and a number. Fields is a template and so not virtual: it has to be
 * called on the concrete class for that class's list to be visited.
 */
#pragma once
// The six talents. The weapon kinds change a weapon's effective parameters; MoreHealth scales the
// player's maximum health and MoreCoin the coins a level pays, through Apply(type, x).
#include <vector>

#include "game/model/TalentData.h"

// Damage <- nearest((m + 1) * Damage)
class MorePowerTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::MorePower; }
  void Apply(IParams& parameters) const override;
  // Gives x * (m + 1) for MorePower and plain x for other types, without the rounding of the
  // overload above.
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    // The base class's fields go first, then this class's list under a quoted key; renaming the
    // member alone leaves that key as it is.
    TalentData::Fields(v);
    v("_powerCoff", _powerCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _powerCoff; }

 private:
  std::vector<float> _powerCoff;
};

// FireRate <- nearest(FireRate * (m + 1))
class RapidFireTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::RapidFire; }
  void Apply(IParams& parameters) const override;
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    TalentData::Fields(v);
    v("_fireRateCoff", _fireRateCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _fireRateCoff; }

 private:
  std::vector<float> _fireRateCoff;
};

// ReloadTime <- ReloadTime * (1 - m)
class RapidReloadTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::RapidReload; }
  void Apply(IParams& parameters) const override;
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    TalentData::Fields(v);
    v("_reloadCoff", _reloadCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _reloadCoff; }

 private:
  std::vector<float> _reloadCoff;
};

// ClipSize and then MaxBullet <- nearest((m + 1) * value)
class MoreBulletsTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::MoreBullets; }
  void Apply(IParams& parameters) const override;
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    TalentData::Fields(v);
    v("_bulletCoff", _bulletCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _bulletCoff; }

 private:
  std::vector<float> _bulletCoff;
};

// Answers to the type MoreHealth, not to its class name. Only Apply(type, x) has an effect: 100 at
// m = 0.25 becomes 125.
class StrongHealthTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::MoreHealth; }
  // Empty, so a loop that applies every talent to a weapon's set can include this one without
  // changing the set.
  void Apply(IParams&) const override {}
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    TalentData::Fields(v);
    v("_healthCoff", _healthCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _healthCoff; }

 private:
  std::vector<float> _healthCoff;
};

// Answers to the type MoreCoin. The result is not rounded: 50 at m = 0.25 gives 62.5, so a caller
// wanting whole coins has to round.
class ValuableCoinTalent : public TalentData {
 public:
  TalentType GetTalentType() const override { return TalentType::MoreCoin; }
  void Apply(IParams&) const override {}
  float Apply(TalentType type, float x) const override;
  template <class V>
  void Fields(V& v) {
    TalentData::Fields(v);
    v("_coinCoff", _coinCoff);
  }

 protected:
  const std::vector<float>& OwnCoefficients() const override { return _coinCoff; }

 private:
  std::vector<float> _coinCoff;
};
