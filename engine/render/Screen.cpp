/*
 * Passes each call on to whatever Backend::Current() returns at that moment, so no screen or
 * cursor state is kept here. With no current backend the getters fall back to defaults and the
 * screen and cursor setters do nothing. Only the clipboard remembers what was set, in a string
 * private to this code.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
std::string& FallbackClipboard() {
  static std::string text;
  return text;
}
}  // namespace

int Screen::Width() {
  Backend* b = Backend::Current();
  // A backend that reports zero or less also yields the default, so the result is positive either
  // way.
  return b && b->Width() > 0 ? b->Width() : kDefaultWidth;
}
int Screen::Height() {
  Backend* b = Backend::Current();
  return b && b->Height() > 0 ? b->Height() : kDefaultHeight;
}
float Screen::Dpi() {
  Backend* b = Backend::Current();
  return b ? b->Dpi() : 96.0f;
}
bool Screen::FullScreen() {
  Backend* b = Backend::Current();
  return b && b->Fullscreen();
}
void Screen::SetFullScreen(bool value) {
  if (Backend* b = Backend::Current()) b->SetFullscreen(value);
}

CursorLockMode Cursor::LockState() {
  Backend* b = Backend::Current();
  return b ? b->CursorLock() : CursorLockMode::None;
}
void Cursor::SetLockState(CursorLockMode mode) {
  if (Backend* b = Backend::Current()) b->SetCursorLockMode(mode);
}
bool Cursor::Visible() {
  Backend* b = Backend::Current();
  return !b || b->CursorVisible();
}
void Cursor::SetVisible(bool value) {
  if (Backend* b = Backend::Current()) b->SetCursorVisible(value);
}

std::string Clipboard::Text() {
  Backend* b = Backend::Current();
  return b ? b->ClipboardText() : FallbackClipboard();
}
void Clipboard::SetText(const std::string& text) {
  if (Backend* b = Backend::Current())
    b->SetClipboardText(text);
  else
    FallbackClipboard() = text;
}

}  // namespace engine
