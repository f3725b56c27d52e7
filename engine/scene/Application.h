#pragma once
// Application-wide switches of the current world, in the familiar engine's form.
namespace engine {

namespace Application {
// Frames per second the window loop aims at; -1 (the default) runs as fast as the display allows.
// Headless runs ignore it.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
// Whether the game keeps running while its window is in the background (off: it waits).
bool RunInBackground();
void SetRunInBackground(bool value);
// Ends the run after the current frame; OnApplicationQuit follows.
void Quit();
bool IsHeadless();
}  // namespace Application

}  // namespace engine
