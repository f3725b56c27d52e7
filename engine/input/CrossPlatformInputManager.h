#pragma once
// The virtual input registry that the game's controls read. On-screen controls register named
// virtual axes and buttons and write to them; readers ask by name. In Touch mode a name with a
// registered virtual control reads that control, and any other name reads the device input of the
// same name (Input::GetAxis, Input::GetButton…). In Hardware mode every read goes to the devices.
// In Combined mode (a desktop showing the touch layout) an axis reads whichever of its virtual
// control and its device input is larger in magnitude, and a button is held while either holds it,
// so the mouse can work the on-screen controls without the keyboard going dead.
// The setters write to the virtual controls in any mode, registering one for a name that has
// none. Process-wide, main thread only.
#include <memory>
#include <string_view>

#include "engine/base/Vector3.h"
#include "engine/input/VirtualAxis.h"
#include "engine/input/VirtualButton.h"

namespace engine {

enum class ActiveInputMethod { Hardware, Touch, Combined };

class CrossPlatformInputManager {
 public:
  // Touch on Android, Hardware elsewhere, until switched.
  static void SwitchActiveInputMethod(ActiveInputMethod method);
  static ActiveInputMethod ActiveMethod();

  static bool AxisExists(std::string_view name);
  static bool ButtonExists(std::string_view name);
  // False, with an error logged, when the name is taken or the pointer is null.
  static bool RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
  static bool RegisterVirtualButton(std::shared_ptr<VirtualButton> button);
  static void UnRegisterVirtualAxis(std::string_view name);
  static void UnRegisterVirtualButton(std::string_view name);
  static VirtualAxis* VirtualAxisReference(std::string_view name);
  static VirtualButton* VirtualButtonReference(std::string_view name);

  static float GetAxis(std::string_view name, bool raw = false);
  static float GetAxisRaw(std::string_view name) { return GetAxis(name, true); }
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  static void SetButtonDown(std::string_view name);
  static void SetButtonUp(std::string_view name);
  static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
  static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
  static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }
  static void SetAxis(std::string_view name, float value);

  // Touch mode: the position the controls set; Hardware mode: the mouse's (z = 0).
  static Vector3 MousePosition();
  static void SetVirtualMousePositionX(float x);
  static void SetVirtualMousePositionY(float y);
  static void SetVirtualMousePositionZ(float z);
};

}  // namespace engine
