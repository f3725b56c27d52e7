/*
 * Finds the build's data on demand: the text getters and the change check call Data(), which calls
 * Instance(), which creates the component when there is none and relies on Awake having set
 * `instance` by the time AddComponent returns. Awake parses the resource and exchanges the stored
 * build number. Without data the getters return empty strings and the check is false.
 */
#include "game/core/BuildInfo.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace OVFramework::Core {

std::string BuildInfo::lastRunBuildNumber;
engine::Ref<BuildInfo> BuildInfo::instance;

void BuildInfo::Awake() {
  if (instance && instance.get() != this) {
    throw std::logic_error("Duplicated manager");
  }
  instance = this;
  auto* text = engine::Resources::Load<engine::TextAsset>(BUILDINFODATAFILENAME);
  if (!text) return;
  try {
    data.emplace(text->Text());
  } catch (const std::exception& e) {
    // A bad resource must not take the creation step down: carry on as without one.
    engine::Log::Error("BuildInfo resource could not be read: {}", e.what());
    data.reset();
    return;
  }
  auto& store = engine::KeyValueStore::Default();
  // Must be read before the write below replaces it; the static copy keeps the previous run's
  // number for later comparisons.
  lastRunBuildNumber = store.GetString(LastRunBuildNumberKey, "");
  store.SetString(LastRunBuildNumberKey, data->BuildNumber);
  store.Save();
}

BuildInfo* BuildInfo::Instance() {
  if (auto* existing = instance.get()) return existing;
  if (!engine::World::Current()) return nullptr;
  engine::GameObject* object = engine::GameObject::Create("OVFramework.Core.BuildInfo");
  engine::DontDestroyOnLoad(object);
  object->AddComponent<BuildInfo>();
  return instance.get();
}

const BuildInfoData* BuildInfo::Data() {
  BuildInfo* self = Instance();
  return self && self->data ? &*self->data : nullptr;
}

std::string BuildInfo::AppVersion() {
  const BuildInfoData* d = Data();
  return d ? d->AppVersion : std::string();
}

std::string BuildInfo::BuildNumber() {
  const BuildInfoData* d = Data();
  if (!d) return std::string();
  return d->Revision.empty() ? d->BuildNumber : d->Revision;
}

bool BuildInfo::HasBuildNumberChanged() {
  // Data() has to come first, because creating the instance is what loads lastRunBuildNumber.
  const BuildInfoData* d = Data();
  return d && d->BuildNumber != lastRunBuildNumber;
}

}  // namespace OVFramework::Core
