/*
 * Forwards static calls to one registered application object and answers with a neutral default
 * when there is none. Each forwarding call tests the pointer anew, so registering or clearing the
 * object takes effect at the next call. The two events are kept apart from that pointer and
 * outlive any change of it.
 */
#include "game/model/ModelApp.h"

#include "engine/l10n/Localization.h"

namespace OVFramework::Framework {

namespace {
// Borrowed: nothing here deletes it, so it must be cleared before the object is destroyed.
IModelApp* instance = nullptr;
}

void ModelApp::SetInstance(IModelApp* app) { instance = app; }
IModelApp* ModelApp::Instance() { return instance; }

void ModelApp::SaveGame() {
  if (instance) instance->SaveGame();
}

int ModelApp::CurrentLevel() { return instance ? instance->CurrentLevel() : 0; }
bool ModelApp::FirstSession() { return instance ? instance->FirstSession() : false; }
ProfileData* ModelApp::User() { return instance ? instance->GetUser() : nullptr; }
Inventory::Inventory* ModelApp::GetInventory() { return instance ? instance->GetInventory() : nullptr; }
Store::Store* ModelApp::GetStore() { return instance ? instance->GetStore() : nullptr; }
TalenetManager* ModelApp::Talents() { return instance ? instance->GetTalents() : nullptr; }
PlayFabSDK::IPlayFabClient* ModelApp::PlayFab() { return instance ? instance->GetPlayFab() : nullptr; }
const engine::Localization* ModelApp::Texts() { return instance ? instance->GetLocalization() : nullptr; }

std::string ModelApp::Localize(std::string_view key) {
  // Goes through Texts(), so a missing application object and a missing table both end in
  // returning the key.
  if (const auto* texts = Texts()) return texts->Get(key);
  return std::string(key);
}

engine::Event<>& ModelApp::MenuLoaded() {
  // Created on first use, so a listener can subscribe before an application object is registered
  // or while other statics are still being built.
  static engine::Event<> event;
  return event;
}

engine::Event<>& ModelApp::LevelLoaded() {
  static engine::Event<> event;
  return event;
}

}  // namespace OVFramework::Framework
