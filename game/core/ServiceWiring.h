#pragma once
// Connects the services to the application object's pieces: texts, the feedback page and the
// backend's title data for cross-promotion.
namespace OVFramework::Framework {

class App;

void WireServices(App& app);
// Undoes WireServices (the application object is going).
void UnwireServices();

}  // namespace OVFramework::Framework
