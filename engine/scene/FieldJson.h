/*
 * Reads JSON into C++ fields by picking a case from the field's type at compile time, and checks
 * required fields for emptiness. JsonFieldReader is handed to a type's Fields listing and passes
 * each key it finds to ReadJson, which recurses into vectors and nested field lists. References
 * are not looked up on the way: they are queued in the LoadContext with the address of their
 * field, to be assigned later, so the objects being filled must stay in place until then. Errors
 * collect in the same context and reading carries on past a bad field, so one pass can report
 * several.
 */
#pragma once
// Reading editor fields from JSON, and validating them. Errors name the file, the object, the
// component and the field. References are written as strings: "Arm/Hand" is a path in the same
// file's tree ("" or "." is a prefab's root), "@Resources/Prefabs/Bullet" an asset by name.
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Asset.h"
#include "engine/scene/FieldCopy.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Messages.h"

namespace engine {

class GameObject;
class Component;
class AssetDatabase;

// Names of an enumeration's members for JSON (numbers are always accepted). Specialise:
//   template <> struct EnumNames<Fruit> { static constexpr std::string_view names[] = {"Apple", "Pear"}; };
// Names map to 0, 1, 2, … in order.
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires {
  EnumNames<E>::names;
};

// Where the fields of one file are being read; collects errors and references to resolve later.
class LoadContext {
 public:
  LoadContext(AssetDatabase* assets, std::string file) : assets(assets), file(std::move(file)) {}

  AssetDatabase* assets;
  std::string file;
  std::string object;     // path of the object being read, for messages
  std::string component;  // type of the component being read
  std::vector<std::string> errors;
  const LayerTable* layers = nullptr;

  // Has to add to errors, since ReadFieldsFrom recognises failure by that list having grown.
  void Error(std::string_view field, std::string_view message);
  std::string Where(std::string_view field) const;

  struct PendingRef {
    std::string text;
    // Built while reading, because object and component will have moved on by the time assign
    // runs.
    std::string where;
    // Given the path's object (null for asset names) or the asset database, sets the field.
    std::function<bool(GameObject* byPath, AssetDatabase* assets, std::string& error)> assign;
  };
  std::vector<PendingRef> references;
};

namespace detail {

// Calls through a dependent type so this header does not need GameObject's definition.
template <class U, class G>
U* ComponentOn(G* object) {
  if (!object) return nullptr;
  // A game object is not one of its own components, so it is returned directly.
  if constexpr (std::is_same_v<U, GameObject>)
    return object;
  else
    return object->template GetComponent<U>();
}

GameObject* PrefabRootOf(AssetDatabase& db, const std::string& name, std::string& error);
Asset* AssetNamed(AssetDatabase& db, const std::string& name, const std::function<bool(Asset&)>& accept,
                  std::string& error);

template <class T>
bool ReadJson(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& field);
template <class T>
bool ReadFieldsFrom(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& prefix);

// Fills consecutive values starting at out, which callers point at a type's first member, so the
// members must lie side by side in the order of keys. An array is matched by position, an object
// by key name.
template <class T, size_t N>
bool ReadFloats(const nlohmann::json& j, T* out, const char* const (&keys)[N], size_t required,
                LoadContext& ctx, const std::string& field) {
  if (j.is_array()) {
    if (j.size() < required || j.size() > N) {
      ctx.Error(field, "expected an array of " + std::to_string(required) + " numbers");
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        ctx.Error(field, "expected numbers");
        return false;
      }
      out[i] = j[i].get<T>();
    }
    return true;
  }
  if (j.is_object()) {
    // A key left out keeps the value already in its slot: {"y": 5} read over (1, 2, 3) gives (1,
    // 5, 3).
    for (size_t i = 0; i < N; ++i)
      if (auto it = j.find(keys[i]); it != j.end()) {
        if (!it->is_number()) {
          ctx.Error(field, std::string("'") + keys[i] + "' is not a number");
          return false;
        }
        out[i] = it->template get<T>();
      }
    return true;
  }
  ctx.Error(field, "expected an array or an object of numbers");
  return false;
}

bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx, const std::string& field);
bool ReadLayerMask(const nlohmann::json& j, LayerMask& out, LoadContext& ctx, const std::string& field);

template <class T>
bool ReadJson(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& field) {
  // Must come before the integral case, which bool would also match. Numbers are not taken for
  // booleans, so 0 and 1 are errors.
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return ctx.Error(field, "expected true or false"), false;
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    // A float passes if converting it to an integer and back loses nothing: 3.0 is taken as 3,
    // while 3.5 becomes 3, differs and is refused.
    if (!j.is_number_integer() &&
        !(j.is_number_float() && j.get<double>() == static_cast<double>(j.get<long long>())))
      return ctx.Error(field, "expected a whole number"), false;
    out = static_cast<T>(j.get<long long>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return ctx.Error(field, "expected a number"), false;
    out = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return ctx.Error(field, "expected a string"), false;
    out = j.get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_number_integer()) {
      out = static_cast<T>(j.get<long long>());
    } else if constexpr (HasEnumNames<T>) {
      if (!j.is_string()) return ctx.Error(field, "expected a name or a number"), false;
      auto name = j.get<std::string>();
      int index = 0;
      // A name's position is its value, so with names Apple and Pear the text "Pear" stops at
      // index 1. The comparison is exact, case included.
      for (std::string_view n : EnumNames<T>::names) {
        if (n == name) return out = static_cast<T>(index), true;
        ++index;
      }
      return ctx.Error(field, "unknown value '" + name + "'"), false;
    } else {
      return ctx.Error(field, "expected a number"), false;
    }
  } else if constexpr (std::is_same_v<T, Vector2>) {
    static constexpr const char* keys[] = {"x", "y"};
    return ReadFloats(j, &out.x, keys, 2, ctx, field);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    static constexpr const char* keys[] = {"x", "y", "z"};
    return ReadFloats(j, &out.x, keys, 3, ctx, field);
  } else if constexpr (std::is_same_v<T, Vector4>) {
    static constexpr const char* keys[] = {"x", "y", "z", "w"};
    return ReadFloats(j, &out.x, keys, 4, ctx, field);
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    static constexpr const char* keys[] = {"x", "y"};
    return ReadFloats(j, &out.x, keys, 2, ctx, field);
  } else if constexpr (std::is_same_v<T, Vector3Int>) {
    static constexpr const char* keys[] = {"x", "y", "z"};
    return ReadFloats(j, &out.x, keys, 3, ctx, field);
  } else if constexpr (std::is_same_v<T, Rect>) {
    static constexpr const char* keys[] = {"x", "y", "width", "height"};
    return ReadFloats(j, &out.x, keys, 4, ctx, field);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    // Three numbers are Euler angles in degrees, four a quaternion.
    if (j.is_array() && j.size() == 3) {
      Vector3 e;
      static constexpr const char* keys[] = {"x", "y", "z"};
      if (!ReadFloats(j, &e.x, keys, 3, ctx, field)) return false;
      out = Quaternion::Euler(e);
      return true;
    }
    // An object ends up here even with just x, y and z, which are then taken as quaternion parts
    // while w keeps its earlier value.
    static constexpr const char* keys[] = {"x", "y", "z", "w"};
    if (!ReadFloats(j, &out.x, keys, 4, ctx, field)) return false;
    // Scales the four numbers to unit length, so [0, 0, 0, 2] becomes (0, 0, 0, 1).
    out = out.Normalized();
  } else if constexpr (std::is_same_v<T, Color>) {
    return ReadColor(j, out, ctx, field);
  } else if constexpr (std::is_same_v<T, LayerMask>) {
    return ReadLayerMask(j, out, ctx, field);
  } else if constexpr (std::is_same_v<T, MessageArg>) {
    // A message's argument as data: whole number → int, other number → float, bool → 0/1.
    if (j.is_null())
      out = std::monostate{};
    else if (j.is_boolean())
      out = j.get<bool>() ? 1 : 0;
    else if (j.is_number_integer())
      out = static_cast<int>(j.get<long long>());
    else if (j.is_number())
      out = j.get<float>();
    else if (j.is_string())
      out = j.get<std::string>();
    else
      return ctx.Error(field, "expected a number, a string, true/false or null"), false;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return ctx.Error(field, "expected an array"), false;
    // Clearing first makes each element start from its default, so a key missing in an element
    // does not pick up what an older one held.
    out.clear();
    // The full size is set before reading, because growing later could move elements that queued
    // references already point at.
    out.resize(j.size());
    bool ok = true;
    // Elements are read in place: pending references point at them.
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool value = false;
        ok &= ReadJson(j[i], value, ctx, field + "[" + std::to_string(i) + "]");
        out[i] = value;
      } else {
        ok &= ReadJson(j[i], out[i], ctx, field + "[" + std::to_string(i) + "]");
      }
    }
    return ok;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return ctx.Error(field, "expected a reference (a path or an @asset name)"), false;
    T* target = &out;
    // The lambda takes its own copy of the text and the raw address of the field, so it does not
    // depend on the JSON still being there, but does depend on the field not moving.
    ctx.references.push_back(
        {j.get<std::string>(), ctx.Where(field),
         [target, text = j.get<std::string>()](GameObject* byPath, AssetDatabase* db, std::string& error) {
           if constexpr (std::is_base_of_v<Asset, U>) {
             // An asset reference needs the '@', since a path in the tree can only lead to a game
             // object.
             if (!db || text.empty() || text[0] != '@') return error = "expected an @asset name", false;
             // Asks for an asset that is a U, because one name can belong to several files of
             // different types.
             Asset* a = AssetNamed(
                 *db, text.substr(1), [](Asset& x) { return dynamic_cast<U*>(&x) != nullptr; }, error);
             *target = dynamic_cast<U*>(a);
           } else {
             GameObject* object = byPath;
             if (!text.empty() && text[0] == '@')
               object = db ? PrefabRootOf(*db, text.substr(1), error) : nullptr;
             // Both branches return false; the first supplies a message if PrefabRootOf has not
             // already set one.
             if (!object) return error.empty() ? (error = "no object at that path", false) : false;
             U* component = ComponentOn<U>(object);
             if (!component) return error = "the object has no such component", false;
             *target = component;
           }
           return static_cast<bool>(*target);
         }});
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_pointer_t<T>>) {
    using U = std::remove_pointer_t<T>;
    if (j.is_null()) return out = nullptr, true;
    if (!j.is_string()) return ctx.Error(field, "expected an asset name"), false;
    T* target = &out;
    std::string name = j.get<std::string>();
    // The '@' is optional for a plain asset pointer. It is put back in the queued text so that
    // "Fonts/Main" and "@Fonts/Main" both read as asset names there.
    if (!name.empty() && name[0] == '@') name.erase(0, 1);
    ctx.references.push_back(
        {"@" + name, ctx.Where(field), [target, name](GameObject*, AssetDatabase* db, std::string& error) {
           if (!db) return error = "no asset database", false;
           Asset* a = AssetNamed(
               *db, name, [](Asset& x) { return dynamic_cast<U*>(&x) != nullptr; }, error);
           *target = dynamic_cast<U*>(a);
           return *target != nullptr;
         }});
  } else if constexpr (HasFields<T>) {
    // The dot builds full field names for messages, so damage inside the third element of items is
    // reported as items[2].damage.
    if (!j.is_object()) return ctx.Error(field, "expected an object"), false;
    return ReadFieldsFrom(j, out, ctx, field + ".");
  } else {
    // Depends on T, so it fires only when an unsupported field type is instantiated, not whenever
    // the header is included.
    static_assert(sizeof(T) == 0, "this field type cannot be read from JSON; add a case");
  }
  // For a reference this means it was queued, not that its target exists.
  return true;
}

}  // namespace detail

// The visitor that reads one object's fields; remembers which keys it used.
class JsonFieldReader {
 public:
  JsonFieldReader(const nlohmann::json& object, LoadContext& ctx, std::string prefix = {})
      : json(object), ctx(ctx), prefix(std::move(prefix)) {}

  template <class T>
  void operator()(const char* name, T& field, unsigned /*flags*/ = 0) {
    // Noted before the lookup and whether or not the value turns out valid, so a known key with a
    // bad value is not reported as unknown too.
    used.insert(name);
    auto it = json.find(name);
    // A missing key is no error: the field keeps the value it had.
    if (it == json.end()) return;
    detail::ReadJson(*it, field, ctx, prefix + name);
  }

  // Reports every key of the object that no field used (except those in `allowed`).
  void ReportUnknown(std::initializer_list<std::string_view> allowed = {});
  LoadContext& Context() { return ctx; }

 private:
  const nlohmann::json& json;
  LoadContext& ctx;
  std::string prefix;
  std::set<std::string, std::less<>> used;
};

namespace detail {
template <class T>
bool ReadFieldsFrom(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& prefix) {
  // Errors from earlier fields stay in the list, so success is judged by the count: 2 before and 3
  // after means this object failed.
  size_t before = ctx.errors.size();
  JsonFieldReader reader(j, ctx, prefix);
  out.Fields(reader);
  reader.ReportUnknown();
  return ctx.errors.size() == before;
}
}  // namespace detail

// Reports required references that are empty.
class FieldValidator {
 public:
  explicit FieldValidator(LoadContext& ctx) : ctx(ctx) {}

  template <class T>
  void operator()(const char* name, T& field, unsigned flags = 0) {
    if (!(flags & FieldFlags::Required)) return;
    bool empty = false;
    // Types outside these cases never count as empty, so a required number passes even at 0.
    if constexpr (detail::IsRef<T>::value)
      empty = !field;
    else if constexpr (std::is_pointer_v<T>)
      empty = field == nullptr;
    else if constexpr (std::is_same_v<T, std::string>)
      empty = field.empty();
    else if constexpr (detail::IsVector<T>::value)
      empty = field.empty();
    if (empty) ctx.Error(name, "is required but empty");
  }

 private:
  LoadContext& ctx;
};

}  // namespace engine
