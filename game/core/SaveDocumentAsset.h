#pragma once
// An editor-made save document kept as its raw bytes (test profiles, starting states).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Asset.h"
#include "game/core/SaveDocument.h"

namespace OVFramework::Core {

class SaveDocumentAsset : public engine::DataAsset {
 public:
  template <class V>
  void Fields(V& v) {
    v("_data", _data);
  }

  // Null, with an error logged, when the bytes do not decode.
  std::unique_ptr<SaveDocument> Document() const;
  void SetDocument(const SaveDocument& document) { _data = document.ToRawBytes(); }

  // Makes the type loadable from ".asset" files.
  static void Register();

 private:
  std::vector<std::uint8_t> _data;
};

}  // namespace OVFramework::Core
