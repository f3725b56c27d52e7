/*
 * Holds a weapon's numbers behind an interface, with typed getters and setters for code that knows
 * the parameter and lookup by enum for code that does not. Params is a plain value: it can be
 * copied, compared and visited field by field. That lets a caller change a copy, for instance by
 * applying mods to it, while the base set stays as it was.
 */
#pragma once
// A weapon's parameter set, with the class-wide maxima the stat bars are drawn against.
#include <memory>
#include <variant>

namespace engine {
template <class E>
struct EnumNames;
}

// A number shown on a stat bar: whole or fractional as the parameter is.
using ParamValue = std::variant<int, float>;

// ShotCount can be asked for through GetValue, but it has no getter, setter or field behind it.
enum class Param {
  Range = 0,
  FireRate = 1,
  Damage = 2,
  MaxBullet = 3,
  ClipSize = 4,
  ReloadTime = 5,
  ShotCount = 6,
  Zoom = 7
};

// Lets callers use a parameter set without depending on how it is stored.
class IParams {
 public:
  virtual ~IParams() = default;
  virtual float Range() const = 0;
  virtual void SetRange(float value) = 0;
  virtual float FireRate() const = 0;  // shots per second
  virtual void SetFireRate(float value) = 0;
  virtual int Damage() const = 0;
  virtual void SetDamage(int value) = 0;
  virtual int MaxBullet() const = 0;
  virtual void SetMaxBullet(int value) = 0;
  virtual int ClipSize() const = 0;
  virtual void SetClipSize(int value) = 0;
  virtual float ReloadTime() const = 0;  // seconds
  virtual void SetReloadTime(float value) = 0;
  virtual float Zoom() const = 0;
  virtual void SetZoom(float value) = 0;
  // The caller must handle both alternatives of the variant, since the type follows the parameter:
  // Damage comes as an int, Range as a float.
  virtual ParamValue GetValue(Param param) const = 0;
  virtual ParamValue GetMaxValue(Param param) const = 0;
  // The caller owns the result. Copying through the interface needs this call, as the concrete
  // type is not known there.
  virtual std::unique_ptr<IParams> Clone() const = 0;
};

class Params : public IParams {
 public:
  // Reference values for GetMaxValue. The setters do not enforce them, so a modded weapon can go
  // past one: 100 damage raised by half is 150 against a maximum of 120.
  static constexpr float MaxRange = 1000;
  static constexpr float MaxFireRate = 30;
  static constexpr int MaxDamage = 120;
  static constexpr int MaxClipSize = 200;
  static constexpr float MaxReloadTime = 5;
  static constexpr float MaxZoom = 30;

  Params() = default;
  // Damage, clip size and maximum bullets are neighbouring ints, so swapped arguments compile
  // without complaint. Clip size comes before maximum bullets here, the reverse of their order in
  // Param.
  Params(float range, float fireRate, int damage, int clipSize, int maxBullet, float reloadTime, float zoom)
      : _range(range),
        _fireRate(fireRate),
        _damage(damage),
        _clipSize(clipSize),
        _maxBullet(maxBullet),
        _reloadTime(reloadTime),
        _zoom(zoom) {}

  float Range() const override { return _range; }
  // Stores the value as given, like the other setters; a limit has to be applied by the caller.
  void SetRange(float value) override { _range = value; }
  float FireRate() const override { return _fireRate; }
  void SetFireRate(float value) override { _fireRate = value; }
  int Damage() const override { return _damage; }
  void SetDamage(int value) override { _damage = value; }
  int MaxBullet() const override { return _maxBullet; }
  void SetMaxBullet(int value) override { _maxBullet = value; }
  int ClipSize() const override { return _clipSize; }
  void SetClipSize(int value) override { _clipSize = value; }
  float ReloadTime() const override { return _reloadTime; }
  void SetReloadTime(float value) override { _reloadTime = value; }
  float Zoom() const override { return _zoom; }
  void SetZoom(float value) override { _zoom = value; }

  ParamValue GetValue(Param param) const override;
  ParamValue GetMaxValue(Param param) const override;
  // A separate heap object: later changes to either set do not reach the other.
  std::unique_ptr<IParams> Clone() const override { return std::make_unique<Params>(*this); }
  // Returns the concrete type by value, so no allocation or cast is needed when the caller already
  // has a Params.
  Params Copy() const { return *this; }

  // Floats are compared exactly, so two sets that reach the same figure by different arithmetic
  // may differ in the last bit and count as unequal. A new field has to be added here too, or sets
  // that differ in it would compare equal.
  bool operator==(const Params& o) const {
    return _range == o._range && _fireRate == o._fireRate && _damage == o._damage &&
           _clipSize == o._clipSize && _maxBullet == o._maxBullet && _reloadTime == o._reloadTime &&
           _zoom == o._zoom;
  }

  // Passes each field by reference under a text name, so a visitor can read or fill it. The names
  // are part of the data format and must stay the same for existing data to match.
  template <class V>
  void Fields(V& v) {
    v("_range", _range);
    v("_fireRate", _fireRate);
    v("_damage", _damage);
    v("_clipSize", _clipSize);
    v("_maxBullet", _maxBullet);
    v("_reloadTime", _reloadTime);
    v("_zoom", _zoom);
  }

 private:
  // A default-built set is all zeros, and multiplying mods leave a zero at zero.
  float _range = 0;
  float _fireRate = 0;
  int _damage = 0;
  int _clipSize = 0;
  int _maxBullet = 0;
  float _reloadTime = 0;
  float _zoom = 0;
};
