/*
 * Covers how a JSON list of input bindings is laid over a set of fallback axes. Parse works on
 * text, with a label that its messages carry, and Load reads the text from a path first. A name
 * may own several entries, so the helpers count entries by name or fetch the first one. Rejected
 * input is logged and the fallback entries survive. The closing tests use the game's own settings
 * file and a temporary assets folder that an InputSystem reads by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

int CountNamed(const std::vector<InputAxis>& axes, const std::string& name) {
  return static_cast<int>(
      std::count_if(axes.begin(), axes.end(), [&](const InputAxis& a) { return a.name == name; }));
}
// Returns a pointer into the given vector, or null when the name is absent, so the result is valid
// only while that vector lives and is not changed.
const InputAxis* First(const std::vector<InputAxis>& axes, const std::string& name) {
  auto it = std::find_if(axes.begin(), axes.end(), [&](const InputAxis& a) { return a.name == name; });
  return it == axes.end() ? nullptr : &*it;
}

// Most tests here provoke errors on purpose, so console output is off while they run; LogCapture
// still receives the messages. The setting is global and has to be turned back on.
class InputSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override { Log::SetConsole(true); }
};

TEST_F(InputSettingsTest, FileEntriesReplaceTheDefaultsOfTheirNameOnly) {
  // Replacement works on whole names: one "Jump" in the file removes both default "Jump" entries,
  // while "Lean" has no default and is simply added.
  auto axes = InputSettings::Parse(
      R"({"axes": [{"name": "Jump", "positiveButton": "j", "gravity": 5, "sensitivity": 6, "snap": true},
                   {"name": "Lean", "type": "JoystickAxis", "axis": 3, "dead": 0.2, "invert": true}]})",
      "test", InputSettings::Defaults());
  EXPECT_EQ(CountNamed(axes, "Jump"), 1) << "the two default Jump entries are replaced";
  const InputAxis* jump = First(axes, "Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->positiveButton, KeyCode::J) << "key names are case-insensitive";
  EXPECT_EQ(jump->gravity, 5);
  EXPECT_TRUE(jump->snap);
  const InputAxis* lean = First(axes, "Lean");
  ASSERT_NE(lean, nullptr);
  EXPECT_EQ(lean->type, InputAxisType::JoystickAxis);
  EXPECT_EQ(lean->axis, 3);
  EXPECT_TRUE(lean->invert);
  EXPECT_EQ(CountNamed(axes, "Horizontal"), 2) << "names the file lacks keep their defaults";
}

TEST_F(InputSettingsTest, BadEntriesAreLoggedAndSkipped) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // Nearly all entries are named "Jump" and carry one fault. Had such an entry been accepted, it
  // would have replaced the two defaults and the count below would be 1. Values are not coerced,
  // so snap given as 1 is an error, and a misspelt key is reported instead of ignored.
  const Case cases[] = {
      {R"({"positiveButton": "A"})", "has no name"},
      {R"({"name": "Jump", "positiveButton": "Spacebar"})", "names no key: 'Spacebar'"},
      {R"({"name": "Jump", "gravity": "fast"})", "gravity is not a number"},
      {R"({"name": "Jump", "sensitivity": -1})", "sensitivity is negative"},
      {R"({"name": "Jump", "snap": 1})", "snap is not true or false"},
      {R"({"name": "Jump", "type": "Wheel"})", "type must be"},
      {R"({"name": "Jump", "type": "MouseMovement", "axis": 4})", "MouseMovement axis"},
      {R"({"name": "Jump", "axis": -2})", "axis is not a whole number"},
      {R"({"name": "Jump", "dead": 1.5})", "dead must be below 1"},
      {R"({"name": "Jump", "postiveButton": "A"})", "unknown key 'postiveButton'"},
      {R"(7)", "is not an object"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The entry is the sole element of the array, which is why the message has to point at
    // axes[0].
    auto axes = InputSettings::Parse(std::string(R"({"axes": [)") + c.entry + "]}", "Input.json",
                                     InputSettings::Defaults());
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.entry;
    EXPECT_TRUE(log.Contains("Input.json: axes[0]")) << c.entry;
    EXPECT_EQ(CountNamed(axes, "Jump"), 2) << "defaults kept for " << c.entry;
  }
}

TEST_F(InputSettingsTest, AMalformedDocumentKeepsTheDefaults) {
  // These fail at different depths: text that is not JSON, a root that is not an object, axes that
  // is not an array, and no axes at all. Each gives exactly one message.
  for (const char* text : {"{not json", "[]", R"({"axes": 3})", "{}"}) {
    LogCapture log;
    auto axes = InputSettings::Parse(text, "Input.json", InputSettings::Defaults());
    EXPECT_EQ(axes.size(), InputSettings::Defaults().size()) << text;
    EXPECT_EQ(log.Count("Input.json"), 1) << text;
  }
  LogCapture log;
  auto axes = InputSettings::Load("/nonexistent/Input.json", InputSettings::Defaults());
  EXPECT_EQ(axes.size(), InputSettings::Defaults().size());
  EXPECT_TRUE(log.Contains("cannot read"));
}

// The game's file keeps every default binding and may add its own (the game's buttons).
TEST_F(InputSettingsTest, TheGamesFileLoadsCleanAndKeepsTheDefaults) {
  LogCapture log(LogLevel::Warning);
  auto file = std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets/Settings/Input.json";
  // The fallback is empty so that the result holds only what the file defines; with the defaults
  // passed in, a binding missing from the file would go unnoticed.
  auto axes = InputSettings::Load(file, {});
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  auto defaults = InputSettings::Defaults();
  ASSERT_GE(axes.size(), defaults.size());
  for (const auto& d : defaults) EXPECT_GE(CountNamed(axes, d.name), CountNamed(defaults, d.name)) << d.name;
}

TEST_F(InputSettingsTest, AnInputSystemReadsTheFileUnderItsWorldsAssets) {
  // The process id keeps test runs that overlap from sharing a folder.
  auto root = std::filesystem::temp_directory_path() / ("vardosk-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Settings");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the InputSystem below reads it.
  std::ofstream(root / "Settings/Input.json") << R"({"axes": [{"name": "Jump", "positiveButton": "J"}]})";
  {
    WorldOptions options;
    options.assets = root;
    World world(std::move(options));
    // Without settings passed in, the system looks for Settings/Input.json under the assets folder
    // of its world.
    InputSystem input(world);
    EXPECT_EQ(CountNamed(input.Axes(), "Jump"), 1);
    EXPECT_EQ(First(input.Axes(), "Jump")->positiveButton, KeyCode::J);
    EXPECT_TRUE(input.HasAxis("Horizontal"));
  }
  // The block above has already destroyed the world and input system that used this folder.
  std::filesystem::remove_all(root);
  World bare;
  InputSystem input(bare);
  EXPECT_EQ(input.Axes().size(), InputSettings::Defaults().size()) << "no assets folder: the defaults";
}

}  // namespace
