/*
 * Reads three shipped data files with the game's own loaders and turns each failure into one line
 * of text. CheckUnreadSettings skips a file that is absent and hands the matching reader to
 * FirstError, which folds a returned message, a thrown exception and a logged error into a single
 * string. An empty string means success all the way through. What the readers load is dropped
 * afterwards; only the messages are kept.
 */
#include "app/InstallCheck.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/model/ProfileData.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Runs a reader and gives its first error: its own, or the first it logged while it ran.
std::string FirstError(const std::function<std::string()>& read) {
  std::string logged;
  // The sink writes into a local variable, so it has to be removed before this function returns.
  // Only the first message at Error level or above is kept, since later ones are often
  // consequences of it.
  int sink = engine::Log::AddSink([&logged](engine::LogLevel level, std::string_view message) {
    if (level >= engine::LogLevel::Error && logged.empty()) logged = std::string(message);
  });
  std::string error;
  // An exception becomes an ordinary message here, so control still reaches RemoveSink and the
  // remaining files still get checked.
  try {
    error = read();
  } catch (const std::exception& e) {
    error = e.what();
  }
  engine::Log::RemoveSink(sink);
  // The reader's own log line is the more precise one where it wrote one.
  return logged.empty() ? error : logged;
}

std::string ReadPhysics(engine::World& world, const fs::path& file) {
  engine::PhysicsSettings settings;
  if (settings.Load(file, world.Layers())) return {};
  return "its settings could not be read";
}

std::string ReadProfileDefaults(engine::World& world, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be opened";
  // With exceptions switched off, a syntax error comes back as a discarded value, which is tested
  // before the object check.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return "it is not valid JSON";
  if (!json.is_object()) return "it is not a JSON object";
  engine::LoadContext ctx(&world.Assets(), file.filename().string());
  engine::JsonFieldReader reader(json, ctx);
  ProfileData profile;
  profile.Fields(reader);
  reader.ReportUnknown();
  // References are resolved only after the fields are read. Their errors go behind those already
  // in the list, so a field error wins when the first entry is returned.
  for (auto& ref : ctx.references) {
    std::string error;
    if (!ref.assign(nullptr, &world.Assets(), error)) ctx.errors.push_back(ref.where + ": " + error);
  }
  return ctx.errors.empty() ? std::string() : ctx.errors.front();
}

std::string ReadManagersTemplate(engine::World& world, const std::string& name) {
  if (world.Assets().Load<engine::GameObject>(name)) return {};
  std::string error = world.Assets().LastError();
  return error.empty() ? "it is not a prefab" : error;
}

}  // namespace

std::vector<std::string> CheckUnreadSettings(engine::World& world) {
  const fs::path root = world.Assets().Root();
  std::vector<std::string> damaged;
  auto check = [&](const fs::path& relative, const std::function<std::string()>& read) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as absent.
    if (!fs::exists(root / relative, ec)) return;
    std::string error = FirstError(read);
    if (error.empty()) return;
    const std::string file = (root / relative).string();
    // rfind with position 0 is a prefix test: a message that already starts with the full path
    // stays as it is, and any other gets the path in front, so no line names the file twice.
    damaged.push_back(error.rfind(file, 0) == 0 ? error : file + ": " + error);
  };
  check("Settings/Physics.json", [&] { return ReadPhysics(world, root / "Settings/Physics.json"); });
  check("Resources/Model/UserData.json",
        [&] { return ReadProfileDefaults(world, root / "Resources/Model/UserData.json"); });
  check("Resources/Model/AppModel.prefab",
        [&] { return ReadManagersTemplate(world, "Resources/Model/AppModel"); });
  return damaged;
}

}  // namespace app
