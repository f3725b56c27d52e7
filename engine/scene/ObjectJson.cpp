/*
 * Builds trees of game objects from parsed JSON, for scenes and prefabs, and gathers problems as
 * text in the LoadContext. A Builder works in three steps: BuildRoot creates objects, components
 * and fields, Resolve binds the references waiting in ctx.references once their targets exist, and
 * Validate checks the components last. ctx.object and ctx.component hold the current position and
 * go into the error text, so they must be kept in step with the work. A scene keeps whatever could
 * be built, while a prefab is given up after a single new error.
 */
#include "engine/scene/ObjectJson.h"

#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

using nlohmann::json;

// Serves a single load. `built` points at components owned by the object trees, so those trees
// must stay alive until Validate has run.
struct ObjectJson::Builder {
  World& world;
  LoadContext& ctx;
  std::vector<std::pair<Component*, std::string>> built;  // for validation, with the object path
  // Far beyond any authored tree; a file nested deeper is refused before the recursion can exhaust the stack.
  static constexpr int kMaxDepth = 256;

  static constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "layer",    "active",
                                                     "static",     "position", "rotation", "scale",
                                                     "components", "children", "prefab",   "overrides"};

  // Starts from the current pose, so a prefab instance that gives only "position" keeps the
  // prefab's rotation and scale.
  void ReadPose(const json& j, GameObject& g) {
    Transform& t = g.transform();
    Vector3 position = t.LocalPosition(), scale = t.LocalScale();
    Quaternion rotation = t.LocalRotation();
    if (auto it = j.find("position"); it != j.end()) detail::ReadJson(*it, position, ctx, "position");
    if (auto it = j.find("rotation"); it != j.end()) detail::ReadJson(*it, rotation, ctx, "rotation");
    if (auto it = j.find("scale"); it != j.end()) detail::ReadJson(*it, scale, ctx, "scale");
    t.SetLocalPose(position, rotation, scale);
  }

  // A missing or badly typed key leaves the present value, which for a prefab instance is the one
  // from the prefab. The fields are written directly and not through setters such as SetActive,
  // since the tree is still under construction.
  void ReadHeader(const json& j, GameObject& g) {
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string())
        g.name = it->get<std::string>();
      else
        ctx.Error("name", "expected a string");
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        g.tag = it->get<std::string>();
      else
        ctx.Error("tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (it->is_string()) {
        int layer = world.Layers().NameToLayer(it->get<std::string>());
        if (layer < 0)
          ctx.Error("layer", "unknown layer '" + it->get<std::string>() + "'");
        else
          g.layer = layer;
      } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < LayerTable::kCount) {
        g.layer = it->get<int>();
      } else {
        ctx.Error("layer", "expected a layer name or a number 0..31");
      }
    }
    if (auto it = j.find("active"); it != j.end()) detail::ReadJson(*it, g.activeSelf, ctx, "active");
    if (auto it = j.find("static"); it != j.end()) detail::ReadJson(*it, g.isStatic, ctx, "static");
  }

  // `allowType` is true for entries of a "components" list, where "type" picks the class. In
  // overrides the type is the key outside the fields, so a "type" inside them is reported as
  // unknown. ReportUnknown has to follow readFields, because it skips the keys the reader has
  // marked as used.
  void ReadComponentFields(const json& j, Component& c, const TypeInfo& info, bool allowType) {
    std::string previous = ctx.component;
    ctx.component = info.name;
    if (auto* b = dynamic_cast<Behaviour*>(&c))
      if (auto it = j.find("enabled"); it != j.end()) detail::ReadJson(*it, b->enabled, ctx, "enabled");
    JsonFieldReader reader(j, ctx);
    if (info.readFields) info.readFields(c, reader);
    if (allowType)
      reader.ReportUnknown({"type", "enabled"});
    else
      reader.ReportUnknown({"enabled"});
    ctx.component = previous;
  }

  // A faulty entry is reported and skipped, and the rest of the list is still read.
  void ReadComponents(const json& list, GameObject& g) {
    if (!list.is_array()) {
      ctx.Error("components", "expected an array");
      return;
    }
    auto& registry = TypeRegistry::Instance();
    for (auto& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx.Error("components", "each component needs a \"type\" name");
        continue;
      }
      std::string type = cj["type"].get<std::string>();
      const TypeInfo* info = registry.FindByName(type);
      if (!info || !info->isComponent || !info->create) {
        ctx.Error("components", "unknown component type '" + type + "'");
        continue;
      }
      if (info->type == typeid(Transform)) {
        ctx.Error("components", "the transform is written as position, rotation and scale");
        continue;
      }
      auto* c = static_cast<Component*>(info->create().release());
      c->owner = &g;
      // The list is changed here without Attach, so the owner and the remembered lookups must be
      // handled by hand. A remembered miss would otherwise hide the new component.
      g.ForgetLookups();
      g.components.emplace_back(c);
      ReadComponentFields(cj, *c, *info, true);
      // The path is stored because ctx.object will have moved on by the time Validate reports.
      built.emplace_back(c, ctx.object);
    }
  }

  // Targets are matched by registered type name among the components of the root alone. With two
  // components of the same type, the first one receives the fields.
  void ApplyOverrides(const json& overrides, GameObject& g) {
    if (!overrides.is_object()) {
      ctx.Error("overrides", "expected an object of component type → fields");
      return;
    }
    for (auto& [type, fields] : overrides.items()) {
      Component* target = nullptr;
      const TypeInfo* info = nullptr;
      for (auto& c : g.components) {
        const TypeInfo* ci = TypeRegistry::Instance().Find(*c);
        if (ci && ci->name == type) {
          target = c.get();
          info = ci;
          break;
        }
      }
      if (!target) {
        ctx.Error("overrides", "the prefab's root has no component '" + type + "'");
        continue;
      }
      if (!fields.is_object()) {
        ctx.Error("overrides", "expected the fields of '" + type + "' as an object");
        continue;
      }
      ReadComponentFields(fields, *target, *info, false);
    }
  }

  // A top-level object of the file: paths start afresh.
  std::unique_ptr<GameObject> BuildRoot(const json& j) {
    // A moved-from string has no guaranteed content, hence the clear. Build reads length 0 as "no
    // parent" and then adds no slash.
    std::string outer = std::move(ctx.object);
    ctx.object.clear();
    auto g = Build(j, 0);
    ctx.object = std::move(outer);
    return g;
  }

  // ctx.object holds the parent's path on entry and again on return: each level appends its name and
  // cuts it off, so a deep tree costs no copy of the path per level.
  std::unique_ptr<GameObject> Build(const json& j, int depth) {
    if (!j.is_object()) {
      ctx.Error("", "an object must be a JSON object");
      return nullptr;
    }
    if (depth >= kMaxDepth) {
      ctx.Error("children", "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    const std::size_t parentLength = ctx.object.size();
    // Cuts the path back on early returns too. With parent "Level/Door" (length 10) and name
    // "Handle", the path grows to "Level/Door/Handle", the label is the text from index 11, and
    // leaving restores length 10.
    struct Restore {
      std::string& path;
      std::size_t length;
      ~Restore() { path.resize(length); }
    } restore{ctx.object, parentLength};
    if (parentLength > 0) ctx.object += '/';
    if (j.contains("name") && j["name"].is_string())
      ctx.object += j["name"].get_ref<const std::string&>();
    else
      ctx.object += "GameObject";
    const std::string label = ctx.object.substr(parentLength > 0 ? parentLength + 1 : 0);
    // An unknown key is an error but does not stop the object from being built.
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (auto k : kObjectKeys) known |= k == key;
      if (!known) ctx.Error(key, "unknown key");
    }
    std::unique_ptr<GameObject> g;
    if (auto it = j.find("prefab"); it != j.end()) {
      std::string error;
      GameObject* root = it->is_string() && ctx.assets
                             ? detail::PrefabRootOf(*ctx.assets, it->get<std::string>(), error)
                             : nullptr;
      // `error` is still empty only when no lookup took place, because the value is not a string
      // or there is no asset database. Returning null drops this object together with its
      // children; its siblings are still built.
      if (!root) {
        ctx.Error("prefab", error.empty() ? "expected a prefab name" : error);
        return nullptr;
      }
      g = world.CloneTree(*root);
      // Runs before the instance's own components are added, so overrides reach only what the
      // prefab brought.
      if (auto o = j.find("overrides"); o != j.end()) ApplyOverrides(*o, *g);
      if (j.contains("components")) ReadComponents(j["components"], *g);
    } else {
      g = GameObject::CreateDetached(label);
      if (j.contains("overrides")) ctx.Error("overrides", "only a prefab instance takes overrides");
      if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, *g);
    }
    // Header and pose come after cloning so that keys written on the instance win over the
    // prefab's values.
    ReadHeader(j, *g);
    ReadPose(j, *g);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        ctx.Error("children", "expected an array");
      } else {
        for (auto& cj : *it)
          if (auto child = Build(cj, depth + 1)) g->transform().AdoptChild(std::move(child), -1);
      }
    }
    return g;
  }

  // `findPath` decides where paths start: the scene or the prefab's root. Text beginning with '@'
  // skips the search and goes to `assign` with a null object, to be resolved through the assets. A
  // failure is logged under `ref.where`, since ctx no longer describes the place of the reference.
  template <class FindPath>
  void Resolve(FindPath findPath) {
    for (auto& ref : ctx.references) {
      std::string error;
      GameObject* byPath = nullptr;
      if (ref.text.empty() || ref.text[0] != '@') {
        byPath = findPath(ref.text);
        if (!byPath) {
          ctx.errors.push_back(ref.where + ": no object at path '" + ref.text + "'");
          continue;
        }
      }
      if (!ref.assign(byPath, ctx.assets, error))
        ctx.errors.push_back(ref.where + ": cannot resolve '" + ref.text + "': " + error);
    }
    // Emptied so that a later load with the same context does not bind these again.
    ctx.references.clear();
  }

  // Puts back the object path and component name saved for each built component, so validation
  // errors name the right place.
  void Validate() {
    FieldValidator validator(ctx);
    for (auto& [c, path] : built) {
      const TypeInfo* info = TypeRegistry::Instance().Find(*c);
      if (!info || !info->validateFields) continue;
      ctx.object = path;
      ctx.component = info->name;
      info->validateFields(*c, validator);
    }
    ctx.object.clear();
    ctx.component.clear();
  }
};

// The context may arrive with earlier errors, so success means that none were added. On failure
// the roots already built stay in the scene.
bool ObjectJson::BuildScene(const json& objects, Scene& scene, World& world, LoadContext& ctx) {
  size_t before = ctx.errors.size();
  if (!objects.is_array()) {
    ctx.errors.push_back(ctx.file + ": \"objects\" must be an array");
    return false;
  }
  Builder builder{world, ctx, {}};
  for (auto& j : objects)
    if (auto g = builder.BuildRoot(j)) {
      World::SetSceneTree(*g, &scene);
      scene.roots.push_back(std::move(g));
    }
  // Waits until all roots are in the scene, so an object may refer to one that comes later in the
  // file.
  builder.Resolve([&](const std::string& path) { return scene.FindPath(path); });
  builder.Validate();
  return ctx.errors.size() == before;
}

std::unique_ptr<GameObject> ObjectJson::BuildPrefab(const json& root, World& world, LoadContext& ctx) {
  size_t before = ctx.errors.size();
  Builder builder{world, ctx, {}};
  auto g = builder.BuildRoot(root);
  if (!g) return nullptr;
  GameObject* r = g.get();
  // Paths are relative to the root: an empty path or "." is the root itself, and others are
  // searched from its transform.
  builder.Resolve([r](const std::string& path) -> GameObject* {
    if (path.empty() || path == ".") return r;
    Transform* t = r->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  });
  builder.Validate();
  if (ctx.errors.size() != before) return nullptr;
  return g;
}

// ---- FieldJson helpers

void LoadContext::Error(std::string_view field, std::string_view message) {
  errors.push_back(Where(field) + ": " + std::string(message));
}

// Empty parts are left out. A full result reads: a.json: object 'Level/Door', component 'Hinge',
// field 'speed'.
std::string LoadContext::Where(std::string_view field) const {
  std::string out = file;
  if (!object.empty()) out += ": object '" + object + "'";
  if (!component.empty()) out += ", component '" + component + "'";
  if (!field.empty()) out += ", field '" + std::string(field) + "'";
  return out;
}

void JsonFieldReader::ReportUnknown(std::initializer_list<std::string_view> allowed) {
  if (!json.is_object()) return;
  for (auto& [key, value] : json.items()) {
    if (used.count(key)) continue;
    bool ok = false;
    for (auto a : allowed) ok |= a == key;
    if (!ok) ctx.Error(prefix + key, "unknown field");
  }
}

namespace detail {

bool ReadColor(const json& j, Color& out, LoadContext& ctx, const std::string& field) {
  if (j.is_string()) {
    if (!ColorUtility::ParseHtmlString(j.get<std::string>(), out))
      return ctx.Error(field, "not a colour"), false;
    return true;
  }
  static constexpr const char* keys[] = {"r", "g", "b", "a"};
  // Alpha gets its opaque value before the read, so it is in place if the JSON gives none. Passing
  // &out.r with four keys relies on r, g, b and a lying next to each other in that order.
  out.a = 1;
  return ReadFloats(j, &out.r, keys, 3, ctx, field);
}

// An integer is taken as the mask itself, not as a layer index: 5 selects layers 0 and 2, while
// ["UI"] gives 1 << 5 = 32 in the default table. An unknown name stops the read and leaves the
// bits set so far in `out`.
bool ReadLayerMask(const json& j, LayerMask& out, LoadContext& ctx, const std::string& field) {
  if (j.is_number_integer()) return out.value = j.get<int>(), true;
  if (!j.is_array()) return ctx.Error(field, "expected layer names or a number"), false;
  out.value = 0;
  for (auto& n : j) {
    int layer = n.is_string() ? (ctx.layers ? ctx.layers->NameToLayer(n.get<std::string>())
                                            : LayerMask::NameToLayer(n.get<std::string>()))
                              : -1;
    if (layer < 0) return ctx.Error(field, "unknown layer " + n.dump()), false;
    out.value |= 1 << layer;
  }
  return true;
}

GameObject* PrefabRootOf(AssetDatabase& db, const std::string& name, std::string& error) {
  // "prefab" values may be written as asset references too ("@Models/Crate").
  std::string key = !name.empty() && name[0] == '@' ? name.substr(1) : name;
  Asset* a = AssetNamed(
      db, key, [](Asset& x) { return dynamic_cast<Prefab*>(&x) != nullptr; }, error);
  // The unchecked cast relies on the filter above, which accepts only prefabs. The root still
  // belongs to the asset, so Build clones it.
  return a ? &static_cast<Prefab*>(a)->Root() : nullptr;
}

Asset* AssetNamed(AssetDatabase& db, const std::string& name, const std::function<bool(Asset&)>& accept,
                  std::string& error) {
  // Asked first so that a missing name and a wrong kind or failed load give different messages.
  if (!db.Exists(name)) {
    error = "no asset named '" + name + "'";
    return nullptr;
  }
  Asset* a = db.LoadAny(name, accept);
  if (!a) error = "asset '" + name + "' is not of the expected kind or failed to load";
  return a;
}

}  // namespace detail
}  // namespace engine
