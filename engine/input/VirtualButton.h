#pragma once
// A named button that an on-screen control presses and releases. Controls write during the UI
// stage of a frame, after that frame's physics steps ran, so a change written in frame N is seen
// from frame N+1 on, by every physics step and Update of that frame alike. As with device keys,
// the button changes at most once per frame: a press and release written in one frame read as
// down in N+1 and up in N+2, so no tap is lost and GetButtonDown implies GetButton.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class VirtualButton {
 public:
  explicit VirtualButton(std::string name) : name(std::move(name)) {}

  const std::string& Name() const { return name; }
  void Pressed();
  void Released();
  bool GetButton() const;
  bool GetButtonDown() const;
  bool GetButtonUp() const;
  // Unregisters this button's name from the cross-platform input manager.
  void Remove();

 private:
  struct Change {
    int64_t written;
    bool down;
  };
  void Write(bool down);
  void Catch() const;  // applies the changes due by the current frame

  std::string name;
  mutable bool held = false;
  mutable int64_t downFrame = -1;
  mutable int64_t upFrame = -1;
  mutable int64_t lastChange = -1;
  mutable std::vector<Change> pending;
};

}  // namespace engine
