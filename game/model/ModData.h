#pragma once
// A weapon mod: changes a parameter set by a multiplier m given in the weapon's mod row.
#include <string>

#include "engine/scene/Asset.h"
#include "game/model/Params.h"

class ModData : public engine::DataAsset {
 public:
  const std::string& RawTitle() const { return _titleKey; }
  const std::string& RawDescription() const { return _descriptionKey; }
  std::string Title() const;
  std::string Description() const;
  virtual void ApplyMode(Params& parameters, float multiplier) const = 0;

  template <class V>
  void Fields(V& v) {
    v("_titleKey", _titleKey);
    v("_descriptionKey", _descriptionKey);
  }

 private:
  std::string _titleKey;
  std::string _descriptionKey;
};

// ReloadTime <- (1 - m) * ReloadTime
class InstantReloadMod : public ModData {
 public:
  void ApplyMode(Params& parameters, float multiplier) const override;
};

// FireRate <- (m + 1) * FireRate
class RapidFireMod : public ModData {
 public:
  void ApplyMode(Params& parameters, float multiplier) const override;
};

// Damage <- ceiling((m + 1) * Damage)
class MorePowerMod : public ModData {
 public:
  void ApplyMode(Params& parameters, float multiplier) const override;
};

// ClipSize <- floor((m + 1) * ClipSize), then MaxBullet likewise
class EvenMoreBulletsMod : public ModData {
 public:
  void ApplyMode(Params& parameters, float multiplier) const override;
};

// One mod of a weapon with its multiplier.
class ModItem {
 public:
  ModItem() = default;
  ModItem(ModData* mod, float multiply) : _mod(mod), _multiply(multiply) {}
  ModData* Mod() const { return _mod; }
  float Multiply() const { return _multiply; }
  void Apply(Params& parameters) const {
    if (_mod) _mod->ApplyMode(parameters, _multiply);
  }

  template <class V>
  void Fields(V& v) {
    v("_mod", _mod);
    v("_multiply", _multiply);
  }

 private:
  ModData* _mod = nullptr;
  float _multiply = 0;
};
