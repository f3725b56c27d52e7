#pragma once
#include <memory>

namespace OVFramework::Core {

class SaveDocument;
class SaveValue;

// A registered part of the save. The document is passed along to nested parts for context.
class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual std::unique_ptr<SaveValue> Save(SaveDocument& document) = 0;
  // Ignores an absent value or one of the wrong kind, and keeps every field whose key is absent.
  virtual void Load(const SaveValue* value, SaveDocument& document) = 0;
};

}  // namespace OVFramework::Core
