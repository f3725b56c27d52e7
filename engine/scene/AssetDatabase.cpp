/*
 * Indexes the files under the asset roots by extensionless name and loads each on first request
 * through the loader registered for its extension. LoadAny goes through the files under a name
 * until the caller accepts one; LoadFile does the loading and remembers both results and failures,
 * so a file is tried once. Loaders receive the database itself to reach the world and resolve
 * references, so one load can start another before it has finished.
 */
#include "engine/scene/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectJson.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A function-local static is built on first use, so loaders can be registered during static
// initialization in whatever order source files run.
std::map<std::string, AssetDatabase::Loader>& Loaders() {
  static std::map<std::string, AssetDatabase::Loader> loaders;
  return loaders;
}

std::optional<std::string> ReadText(const fs::path& file, std::string& error) {
  // Binary mode keeps the bytes as stored, without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<json> ReadJson(const fs::path& file, std::string& error) {
  auto text = ReadText(file, error);
  if (!text) return std::nullopt;
  try {
    return json::parse(*text);
  } catch (const json::exception& e) {  // parse errors, and numbers out of range (1e400)
    error = file.string() + ": invalid JSON: " + e.what();
    return std::nullopt;
  }
}

void JoinErrors(const std::vector<std::string>& errors, std::string& error) {
  for (size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
}

std::unique_ptr<Asset> LoadPrefab(const fs::path& file, AssetDatabase& db, std::string& error) {
  auto j = ReadJson(file, error);
  if (!j) return nullptr;
  LoadContext ctx(&db, file.string());
  ctx.layers = &db.GetWorld().Layers();
  auto root = ObjectJson::BuildPrefab(*j, db.GetWorld(), ctx);
  // One recorded error rejects the prefab even when a tree was built. A null tree with no recorded
  // error leaves the message empty, and LoadFile then fills in a general one.
  if (!root || !ctx.errors.empty()) {
    JoinErrors(ctx.errors, error);
    return nullptr;
  }
  return std::make_unique<Prefab>(std::move(root));
}

std::unique_ptr<Asset> LoadDataAsset(const fs::path& file, AssetDatabase& db, std::string& error) {
  auto j = ReadJson(file, error);
  if (!j) return nullptr;
  if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
    error = file.string() + ": a data asset needs a \"type\" name";
    return nullptr;
  }
  std::string type = (*j)["type"].get<std::string>();
  const TypeInfo* info = TypeRegistry::Instance().FindByName(type);
  // Component types are refused, as are types that cannot be created on their own.
  if (!info || !info->create || info->isComponent) {
    error = file.string() + ": unknown data asset type '" + type + "'";
    return nullptr;
  }
  std::unique_ptr<Object> made = info->create();
  // Any asset type with fields loads from data (render textures too, which are textures first).
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) {
    error = file.string() + ": '" + type + "' is not a data asset type";
    return nullptr;
  }
  // Ownership moves only after the cast succeeded; until then the first pointer still deletes an
  // object of the wrong type.
  made.release();
  std::unique_ptr<Asset> owned(asset);
  LoadContext ctx(&db, file.string());
  ctx.layers = &db.GetWorld().Layers();
  ctx.component = type;
  JsonFieldReader reader(*j, ctx);
  if (info->readFields) info->readFields(*asset, reader);
  // "type" picks the class and is not one of its fields, so it must not be reported as unknown.
  reader.ReportUnknown({"type"});
  // References are resolved once all fields are read. A failure is recorded and the loop goes on,
  // so one load reports every unresolved reference.
  for (auto& ref : ctx.references) {
    std::string e;
    if (!ref.assign(nullptr, &db, e))
      ctx.errors.push_back(ref.where + ": cannot resolve '" + ref.text + "': " + e);
  }
  // Validation comes after reference resolution, and its errors join the same list, so a single
  // check below rejects the asset for either.
  FieldValidator validator(ctx);
  if (info->validateFields) info->validateFields(*asset, validator);
  if (!ctx.errors.empty()) {
    JoinErrors(ctx.errors, error);
    return nullptr;
  }
  owned->SetName(file.stem().string());
  // Runs only for an asset without errors. The asset path is not set yet, because LoadFile does
  // that after the loader returns, and the file still counts as loading, so requesting it from
  // this hook fails as a self-reference.
  owned->OnLoaded();
  return owned;
}

std::unique_ptr<Asset> LoadTextAsset(const fs::path& file, AssetDatabase&, std::string& error) {
  auto text = ReadText(file, error);
  if (!text) return nullptr;
  auto a = std::make_unique<TextAsset>(std::move(*text));
  a->SetName(file.stem().string());
  return a;
}

const bool kBuiltInLoaders = [] {
  AssetDatabase::RegisterLoader(".prefab", LoadPrefab);
  AssetDatabase::RegisterLoader(".asset", LoadDataAsset);
  for (const char* ext : {".txt", ".csv", ".tsv", ".json", ".bytes", ".xml"})
    AssetDatabase::RegisterLoader(ext, LoadTextAsset);
  return true;
}();

}  // namespace

void AssetDatabase::RegisterLoader(const std::string& extension, Loader loader) {
  // The key includes the dot and is matched by exact case. Registering an extension again replaces
  // its loader.
  Loaders()[extension] = std::move(loader);
}

AssetDatabase::AssetDatabase(World& world, fs::path rootFolder) : world(world), root(std::move(rootFolder)) {
  (void)kBuiltInLoaders;
  Rescan();
}

AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::AddRoot(fs::path folder) {
  // Order matters: under a shared name, files of the main root are tried first, then those of
  // added roots in the order they were added.
  extraRoots.push_back(std::move(folder));
  Rescan();
}

void AssetDatabase::Rescan() {
  // Only the index is rebuilt. Loaded assets stay, so pointers to them remain valid, and files
  // that failed stay marked as failed.
  byName.clear();
  rootOf.clear();
  std::vector<fs::path> all;
  if (!root.empty()) all.push_back(root);
  all.insert(all.end(), extraRoots.begin(), extraRoots.end());
  for (const fs::path& r : all) {
    std::error_code ec;
    if (!fs::is_directory(r, ec)) {
      Log::Error("Assets folder '{}' does not exist", r.string());
      continue;
    }
    // Files of later roots come after those of earlier ones under the same name.
    std::map<std::string, std::vector<fs::path>> found;
    for (auto it = fs::recursive_directory_iterator(r, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file()) continue;
      // The iterator's paths start with `r` as given, so the relative part needs no file system calls
      // (fs::relative resolves both paths, a readlink per folder of each, for every file).
      fs::path rel = it->path().lexically_relative(r);
      std::string ext = rel.extension().string();
      if (ext.empty()) continue;
      // With root "Assets", "Assets/Models/Soldier.png" is indexed as "Models/Soldier"; a
      // "Soldier.txt" beside it shares that name.
      std::string name = (rel.parent_path() / rel.stem()).generic_string();
      found[name].push_back(it->path());
      // LoadFile looks the root up by this same path string.
      rootOf[it->path().string()] = r;
    }
    for (auto& [name, files] : found) {
      // Directory iteration has no fixed order; sorting makes the choice between files of one name
      // repeatable.
      std::sort(files.begin(), files.end());
      auto& list = byName[name];
      list.insert(list.end(), files.begin(), files.end());
    }
  }
}

bool AssetDatabase::Exists(std::string_view name) const {
  // "Models/Soldier#Walk" exists when its container does; the part is looked up on load.
  size_t hash = name.find('#');
  // Without a '#', find gives npos and substr keeps the whole name.
  return byName.count(std::string(name.substr(0, hash))) > 0;
}

std::vector<std::string> AssetDatabase::Names(std::string_view prefix) const {
  std::vector<std::string> out;
  // An empty prefix matches every name.
  for (auto& [name, files] : byName)
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
  return out;
}

std::vector<fs::path> AssetDatabase::Files(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? std::vector<fs::path>{} : it->second;
}

Asset* AssetDatabase::LoadFile(const fs::path& file, std::string& error) {
  std::string key = file.string();
  // Repeated requests return the same object, so all users share one instance.
  if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
  if (failedFiles.count(key)) {
    error = "failed to load earlier";
    return nullptr;
  }
  auto loader = Loaders().find(file.extension().string());
  // Returns null with the error left empty, so LoadAny passes on to the next file and LoadAll does
  // not count it as a failure.
  if (loader == Loaders().end()) return nullptr;  // not an asset kind (scenes, sources of tools)
  // Catches cycles: if A refers to B and B back to A, the second request for A arrives while A is
  // still in this set and fails instead of recursing forever.
  if (loading.count(key)) {
    error = key + ": refers to itself through its references";
    return nullptr;
  }
  loading.insert(key);
  std::unique_ptr<Asset> asset;
  // An exception from a loader becomes an ordinary failure, so the loading mark below is still
  // removed.
  try {
    asset = loader->second(file, *this, error);
  } catch (const std::exception& e) {
    error = key + ": " + e.what();
  }
  loading.erase(key);
  if (!asset) {
    failedFiles.insert(key);
    if (error.empty()) error = key + ": failed to load";
    Log::Error("Asset load failed: {}", error);
    return nullptr;
  }
  auto r = rootOf.find(key);
  // A file that was not indexed is taken relative to the main root.
  fs::path rel = fs::relative(file, r != rootOf.end() ? r->second : root);
  asset->SetAssetPath((rel.parent_path() / rel.stem()).generic_string());
  Asset* raw = asset.get();
  loaded.emplace(key, std::move(asset));
  return raw;
}

Asset* AssetDatabase::LoadAny(std::string_view name, const std::function<bool(Asset&)>& accept) {
  if (size_t hash = name.find('#'); hash != std::string_view::npos) {
    // A part of a container asset: a model's clip, mesh or material.
    std::string part(name.substr(hash + 1));
    Asset* found = nullptr;
    // Loads the container by the name before the '#'. The caller's test applies to the part, not
    // to the container, and the result comes back through the captured pointer.
    LoadAny(name.substr(0, hash), [&](Asset& container) {
      Asset* sub = container.SubAsset(part);
      if (sub && accept(*sub)) found = sub;
      return true;
    });
    // The insert succeeds only the first time, so a missing name is warned about once however
    // often it is requested.
    if (!found && reportedMisses.insert(std::string(name)).second)
      Log::Warning("No asset '{}' of the requested kind", name);
    return found;
  }
  std::string key(name);
  auto it = byName.find(key);
  if (it != byName.end()) {
    for (auto& file : it->second) {
      std::string error;
      Asset* a = LoadFile(file, error);
      if (!error.empty()) lastError = error;
      // A file of another kind is no error: it stays loaded, and the next file under the name is
      // tried.
      if (a && accept(*a)) return a;
    }
  }
  if (reportedMisses.insert(key).second) Log::Warning("No asset '{}' of the requested kind", key);
  return nullptr;
}

// Loads every indexed file and gathers the failures instead of stopping at the first. A file that
// already failed, perhaps as a reference of an earlier one, adds just the short "failed to load
// earlier" message.
std::vector<std::string> AssetDatabase::LoadAll() {
  std::vector<std::string> errors;
  for (auto& [name, files] : byName)
    for (auto& file : files) {
      std::string error;
      LoadFile(file, error);
      if (!error.empty()) errors.push_back(error);
    }
  return errors;
}

}  // namespace engine
