/*
 * Gathers the strings that separate parts of the gameplay use to refer to the same input, tag,
 * layer or event. All of them are compile-time constants, and three of the groups also offer a
 * list of their names for code that walks through them. The text is what has to match elsewhere,
 * so changing a value affects more than the code that uses the constant.
 */
#pragma once
// Names shared by the gameplay: virtual input (INC), tags (TNC), layers (LNC) and event-bus keys
// (ENC). Every device and the touch layout write the same input names.
#include <array>
#include <string_view>

namespace Ferrox {

struct INC {
  static constexpr std::string_view CHAR_VERTICAL = "Vertical";
  static constexpr std::string_view CHAR_HORIZONTAL = "Horizontal";
  // The two camera names are crossed on purpose: readers use the values.
  static constexpr std::string_view CAM_VERTICAL = "Mouse X";
  // Swapping this value with CAM_VERTICAL would exchange the two look axes for every reader.
  static constexpr std::string_view CAM_HORIZONTAL = "Mouse Y";
  static constexpr std::string_view MOUSE_WHEEL = "Mouse ScrollWheel";
  static constexpr std::string_view CROUCH = "Crouch";
  static constexpr std::string_view SPRINT = "Sprint";
  // The text differs from the constant's name, so a lookup by string needs "Fire".
  static constexpr std::string_view ATTACK = "Fire";
  static constexpr std::string_view RELOAD = "Reload";
  static constexpr std::string_view SIGHT = "Sight";
  static constexpr std::string_view GRAB = "Grab";
  static constexpr std::string_view THROW = "Throw";
  static constexpr std::string_view MEDKIT = "Medkit";
  static constexpr std::string_view ACTION = "Action";
  static constexpr std::string_view WALK = "Light Walk";
  static constexpr std::string_view JUMP = "Jump";
  static constexpr std::string_view DROP = "Drop";
  static constexpr std::string_view LEFT_TILT = "Left Tilt";
  static constexpr std::string_view RIGHT_TILT = "Right Tilt";
  static constexpr std::string_view SWITCH_WEAPON = "Switch Weapon";
  static constexpr std::string_view PAUSE = "Pause";
  static constexpr std::string_view CANCELSIGHT = "Cancel Sight";

  // The size is written by hand: an extra name without a larger size fails to compile, while a
  // size too large leaves empty names at the end.
  static constexpr std::array<std::string_view, 5> GetAxes() {
    return {CHAR_VERTICAL, CHAR_HORIZONTAL, CAM_VERTICAL, CAM_HORIZONTAL, MOUSE_WHEEL};
  }
  // Throw, Medkit, Switch Weapon and Cancel Sight are constants only.
  static constexpr std::array<std::string_view, 13> GetButtons() {
    return {CROUCH, SPRINT, ATTACK, RELOAD,    SIGHT,      GRAB, ACTION,
            WALK,   JUMP,   DROP,   LEFT_TILT, RIGHT_TILT, PAUSE};
  }
};

// Tags for comparing against objects; the ladder code, for instance, accepts only colliders tagged
// CLIMB.
struct TNC {
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view WEAPON = "Weapon";
  static constexpr std::string_view CAMERA = "FPCamera";
  static constexpr std::string_view CAMERA_LAYER = "FPWeaponLayer";
  static constexpr std::string_view AI = "AI";
  static constexpr std::string_view CLIMB = "Climb";

  static constexpr std::array<std::string_view, 6> GetTags() {
    return {PLAYER, WEAPON, CAMERA, CAMERA_LAYER, AI, CLIMB};
  }
};

// Layer names are separate from tags even where the text is equal, as with "Player", "Weapon" and
// "AI". Renaming one does not rename the other.
struct LNC {
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view WEAPON = "Weapon";
  static constexpr std::string_view AI = "AI";
  static constexpr std::string_view AI_FRIENDLY = "AI Friendly";
  static constexpr std::string_view AI_ENEMY = "AI Enemy";
  static constexpr std::string_view REMOTE_BODY = "Remote Body";
  static constexpr std::string_view OBSTACLE = "Obstacle";

  // Keep this list in step with the constants above, since a new layer is not included by itself.
  static constexpr std::array<std::string_view, 7> GetLayers() {
    return {PLAYER, WEAPON, AI, AI_FRIENDLY, AI_ENEMY, REMOTE_BODY, OBSTACLE};
  }
};

// Short keys that must stay distinct from one another, as the text alone tells the events apart.
// This group has no list function.
struct ENC {
  static constexpr std::string_view FP_WP_RELOAD_START = "fwrs";   // no argument
  static constexpr std::string_view FP_WP_RELOAD_END = "fwre";     // no argument
  static constexpr std::string_view FP_WP_ZOOM_TOGGLED = "fwztg";  // bool: zoom on
};

}  // namespace Ferrox
