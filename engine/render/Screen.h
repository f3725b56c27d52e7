#pragma once
// Static facades over the current backend (see engine/platform/Backend.h). Without an open backend the
// screen is 1280×720 at 96 dpi and the clipboard lives in memory, so game code and tests run the same.
#include <string>

#include "engine/platform/Backend.h"

namespace engine {

namespace Screen {
inline constexpr int kDefaultWidth = 1280;
inline constexpr int kDefaultHeight = 720;
// Drawable size in pixels.
int Width();
int Height();
float Dpi();
bool FullScreen();
void SetFullScreen(bool value);
}  // namespace Screen

namespace Cursor {
CursorLockMode LockState();
void SetLockState(CursorLockMode mode);
bool Visible();
void SetVisible(bool value);
}  // namespace Cursor

namespace Clipboard {
std::string Text();
void SetText(const std::string& text);
}  // namespace Clipboard

}  // namespace engine
