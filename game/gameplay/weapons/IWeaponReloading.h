#pragma once
// A firearm's ammunition: rounds in the magazine and in reserve, and the reload.
namespace Ferrox::Runtime {

class IWeaponReloading {
 public:
  virtual ~IWeaponReloading() = default;
  virtual bool IsReloading() const = 0;
  // One round leaves the magazine (callers fire only with rounds in it).
  virtual void BulletSubtraction() = 0;
  virtual bool AddBullets(int value) = 0;
  // Adds reserve rounds; returns the rounds taken.
  virtual int AddClips(int value) = 0;
  virtual void SetBulletCount(int value) = 0;
  virtual int GetBulletCount() const = 0;
  virtual void SetClipCount(int value) = 0;
  virtual int GetClipCount() const = 0;
  virtual void SetMaxBulletCount(int value) = 0;
  virtual int GetMaxBulletCount() const = 0;
  virtual void SetMaxClipCount(int value) = 0;
  virtual int GetMaxClipCount() const = 0;
  virtual bool ClipsIsEmpty() const = 0;
  virtual bool BulletsIsEmpty() const = 0;
  // Starts a reload when one is possible.
  virtual bool TryReload() = 0;
};

}  // namespace Ferrox::Runtime
