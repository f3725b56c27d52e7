/*
 * Looks up a parameter or its maximum by enum value, so a stat bar can be drawn without knowing
 * the separate getters. The variant holds an int for Damage, MaxBullet and ClipSize and a float
 * for the rest.
 */
#include "game/model/Params.h"

ParamValue Params::GetValue(Param param) const {
  switch (param) {
    case Param::Range:
      return _range;
    case Param::FireRate:
      return _fireRate;
    case Param::ReloadTime:
      return _reloadTime;
    case Param::Zoom:
      return _zoom;
    case Param::Damage:
      return _damage;
    case Param::MaxBullet:
      return _maxBullet;
    case Param::ClipSize:
      return _clipSize;
    // ShotCount has no field and lands here.
    default:
      return 0.1f;
  }
}

ParamValue Params::GetMaxValue(Param param) const {
  switch (param) {
    case Param::Range:
      return MaxRange;
    case Param::FireRate:
      return MaxFireRate;
    case Param::ReloadTime:
      return MaxReloadTime;
    case Param::Zoom:
      return MaxZoom;
    case Param::Damage:
      return MaxDamage;
    case Param::ClipSize:
      return MaxClipSize;
    // MaxBullet and ShotCount have no maximum in the class, so both get 1.
    default:
      return 1.0f;
  }
}
