/*
 * Holds one member's figures beside ceilings shared by all members. GetValue and GetMaxValue take
 * the same key, so a caller can pair a figure with its ceiling without naming either. The figures
 * are filled in through Fields and have no setters.
 */
#pragma once
// A squad member's stats as the squad screen shows them, with the class-wide maxima.
#include "game/model/Params.h"

enum class TeamParam { Health = 0, Damage = 1, FireRate = 2, Accuracy = 3 };

class TeamParams {
 public:
  // Nothing here clamps a figure to its ceiling; a health of 50 simply reads as half.
  static constexpr int MaxHealth = 100;
  static constexpr int MaxDamage = 20;
  static constexpr int MaxFireRate = 10;
  static constexpr float MaxAccuracy = 10;

  int Health() const { return _health; }
  int Damage() const { return _damage; }
  int FireRate() const { return _fireRate; }
  float Accuracy() const { return _accuracy; }

  ParamValue GetValue(TeamParam param) const {
    switch (param) {
      case TeamParam::Health:
        return _health;
      case TeamParam::Damage:
        return _damage;
      case TeamParam::FireRate:
        return _fireRate;
      case TeamParam::Accuracy:
        return _accuracy;
    }
    // Reached only by a number outside the enumerators.
    return 0.1f;
  }
  ParamValue GetMaxValue(TeamParam param) const {
    switch (param) {
      case TeamParam::Health:
        return MaxHealth;
      case TeamParam::Damage:
        return MaxDamage;
      case TeamParam::FireRate:
        return MaxFireRate;
      case TeamParam::Accuracy:
        return MaxAccuracy;
    }
    // Same fallback as GetValue and not zero, so value over maximum is 1 for an unknown key.
    return 0.1f;
  }

  template <class V>
  void Fields(V& v) {
    v("_health", _health);
    v("_damage", _damage);
    v("_fireRate", _fireRate);
    v("_accuracy", _accuracy);
  }

 private:
  int _health = 0;
  int _damage = 0;
  int _fireRate = 0;
  float _accuracy = 0;
};
