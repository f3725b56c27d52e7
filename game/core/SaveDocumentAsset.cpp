/*
 * Decodes the asset's bytes into a new document on every call, so callers own separate copies, and
 * registers the type under the name that asset files use.
 */
#include "game/core/SaveDocumentAsset.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/TypeRegistration.h"

namespace OVFramework::Core {

std::unique_ptr<SaveDocument> SaveDocumentAsset::Document() const {
  try {
    // Empty _data is not an error: it gives a new empty document.
    return SaveDocument::FormRawBytes(_data);
  } catch (const std::exception& e) {
    engine::Log::Error("Save document asset {} does not decode: {}", AssetPath(), e.what());
    return nullptr;
  }
}

void SaveDocumentAsset::Register() { engine::RegisterType<SaveDocumentAsset>("SaveDocumentAsset"); }

}  // namespace OVFramework::Core
