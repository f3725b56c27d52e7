#pragma once
// What the splash asks of the cross-promotion service: whether its manifest is loaded and the event
// raised when one is applied. The service registers itself when it becomes the registered manager and
// unregisters when it goes; "no service" reads as not registered, as its IsVaild would.
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"

namespace OVFramework::Services {

class ICrosspromotion {
 public:
  virtual ~ICrosspromotion() = default;
  virtual bool IsLoaded() const = 0;
  virtual engine::Event<>& Loaded() = 0;
};

class CrosspromotionAccess {
 public:
  // The implementation must be an engine object (a component), so a destroyed one reads as none.
  static void Register(ICrosspromotion* service) { registered = service; }
  static void Unregister(ICrosspromotion* service) {
    if (registered.get() == service) registered.Reset();
  }
  static bool IsVaild() { return static_cast<bool>(registered); }
  static ICrosspromotion* Instance() { return registered.get(); }

 private:
  static inline engine::Ref<ICrosspromotion> registered;
};

}  // namespace OVFramework::Services
