#pragma once
// A one-per-run component placed in a scene: the first one registers itself and survives scene loads;
// a later one destroys its own object (at the end of the frame) and leaves the first registered.
#include "game/core/Singleton.h"

namespace OVFramework::Core {

template <class T>
class Manager : public Singleton<T> {
 public:
  void Awake() override {
    if (this->IsDuplicateOfRegistered()) {
      _duplicate = true;
      engine::Destroy(&this->gameObject());
      return;
    }
    Singleton<T>::SetInstance(static_cast<T*>(this));
    engine::DontDestroyOnLoad(&this->gameObject());
  }

 protected:
  // True for a duplicate whose object is on its way out; a subclass's creation hook stops there.
  bool IsDuplicate() const { return _duplicate; }

 private:
  bool _duplicate = false;
};

}  // namespace OVFramework::Core
