#pragma once
// Makes the tween components loadable by name from layouts.
namespace engine {
void RegisterTweenTypes();
}
