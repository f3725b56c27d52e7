// The weapons and squad screens' 3D previews through the real start-up: the chosen model on its own
// stage, on the layer only the stage's camera sees, drawn into the texture the screen shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RawImage.h"
#include "game/model/Inventory.h"
#include "game/model/WeaponData.h"
#include "game/ui/menu/UIModelPreview.h"
#include "game/ui/menu/UIWeaponScrollView.h"
#include "tests/game/ui/menu/MenuRun.h"

namespace {

using namespace menu_test;

// Looked up by name on each call, so the tests follow the layer's number wherever it is set;
// ExpectWired checks that the result is not negative before shifting by it.
int PreviewLayer() { return engine::LayerMask::NameToLayer(UIModelPreview::LayerName); }

// Checks the object itself and then its children, depth first, and stops at the first one on
// another layer. One stray child is enough to fail, since the stage's camera would not draw it.
bool AllOnLayer(const engine::Transform& t, int layer) {
  if (t.gameObject().Layer() != layer) return false;
  for (int i = 0; i < t.ChildCount(); ++i)
    if (!AllOnLayer(*t.GetChild(i), layer)) return false;
  return true;
}

// Depth-first search that includes the starting transform; with duplicate names the first one met
// wins, and null means that no object in the tree has the name.
engine::Transform* FindNamed(engine::Transform& t, const std::string& name) {
  if (t.gameObject().Name() == name) return &t;
  for (int i = 0; i < t.ChildCount(); ++i)
    if (engine::Transform* found = FindNamed(*t.GetChild(i), name)) return found;
  return nullptr;
}

// Pixels of the model over the preview's light disc (#56626F): anything of another colour.
bool NotDisc(engine::Color32 c) {
  // Both bounds are exclusive: for red, 0x56 is 86, so 69 to 103 counts as near while 68 and 104
  // do not. The margin allows for small differences in the drawn colour.
  auto near = [](int a, int b) { return a > b - 18 && a < b + 18; };
  // All three channels must be near for a pixel to count as disc, so a single channel that is off
  // makes it a model pixel.
  return !(near(c.r, 0x56) && near(c.g, 0x62) && near(c.b, 0x6F));
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m.Start()) << m.errors; }
  UIModelPreview* Open(const std::string& button, const std::string& window) {
    // An EXPECT and not an ASSERT, because a function that returns a value cannot use ASSERT;
    // callers find a failed opening through the null check on the result.
    EXPECT_TRUE(m.Tap(m.Window(button)));
    m.Frames(90);  // the screen's entry and the model's slide
    return m.ui.Get<UIModelPreview>(m.Window(window + "/Preview/Model"));
  }
  // The stage is wired the way the screen relies on, headless or not.
  void ExpectWired(UIModelPreview* preview, int width, int height) {
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->Current(), nullptr) << "a model is on the table";
    engine::Camera* camera = preview->StageCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(preview->Texture(), nullptr);
    // The camera's target and the image's texture must be the same object: with two textures the
    // stage would be drawn but the screen would never show it.
    EXPECT_EQ(camera->TargetTexture(), preview->Texture());
    EXPECT_EQ(preview->_image->GetTexture(), preview->Texture());
    EXPECT_EQ(preview->Texture()->Width(), width);
    EXPECT_EQ(preview->Texture()->Height(), height);
    int layer = PreviewLayer();
    ASSERT_GE(layer, 0);
    // Equality, not Contains: the stage's camera may see this one layer and nothing else, or parts
    // of the menu could end up in the preview.
    EXPECT_EQ(camera->CullingMask().value, 1 << layer);
    EXPECT_TRUE(AllOnLayer(preview->Current()->transform(), layer));
    engine::Camera* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->CullingMask().Contains(layer)) << "the menu's camera leaves the stage out";
    EXPECT_TRUE(camera->gameObject().ActiveInHierarchy());
    // The model is framed: its middle on the camera's axis, in front of it.
    auto renderers = preview->Current()->GetComponentsInChildren<engine::Renderer>();
    ASSERT_FALSE(renderers.empty());
    // Grows from a real renderer's box, so only the model's own renderers decide where the middle
    // lies.
    engine::Bounds b = renderers.front()->WorldBounds();
    for (auto* r : renderers) b.Encapsulate(r->WorldBounds());
    engine::Vector3 v = camera->WorldToViewportPoint(b.center);
    // Viewport coordinates run from 0 to 1 with 0.5 in the middle. The tolerance lets the centre
    // lie between 0.4 and 0.6, which is 72 pixels either way on a texture 720 wide.
    EXPECT_NEAR(v.x, 0.5f, 0.1f);
    EXPECT_NEAR(v.y, 0.5f, 0.1f);
    // A point behind the camera can also land near 0.5, 0.5, so the depth has to be checked
    // separately.
    EXPECT_GT(v.z, camera->NearClipPlane());
  }
  // A picture: the model covers part of the preview's disc.
  void ExpectDrawn(UIModelPreview* preview, const std::string& name, float share) {
    if (!engine::OffscreenRenderingAvailable()) return;
    // Holds only before the first capture of this texture, so ExpectDrawn must come before any
    // other picture in a test.
    EXPECT_EQ(preview->Texture()->DrawnFrames(), 0) << "headless, nothing draws until a picture is taken";
    engine::CapturedFrame frame;
    ASSERT_TRUE(m.Capture(frame, name));
    EXPECT_GT(preview->Texture()->DrawnFrames(), 0);
    engine::Vector2 c = m.ui.ScreenCenter(
        m.Window(name == "weapons-preview" ? "ShopWindow/Preview/Model" : "TeamWindow/Preview/Model"));
    // The screen's y counts up from the bottom and the frame's rows count down from the top, hence
    // the flip: a centre at 400 in a frame 720 high is row 320.
    int x = static_cast<int>(c.x), y = frame.height - static_cast<int>(c.y);
    // Looks at a square of about 120 by 120 pixels around the preview's middle; a share of 0.1
    // asks for roughly 1440 of its 14400 pixels.
    EXPECT_GT(frame.Fraction(x - 60, y - 60, x + 60, y + 60, NotDisc), share);
  }
  MenuRun m;
};

TEST_F(PreviewTest, TheWeaponsScreenTurnsTheChosenWeaponsModelOnItsStage) {
  UIModelPreview* preview = Open("HomeWindow/Weapons", "ShopWindow");
  ExpectWired(preview, 720, 480);
  EXPECT_FALSE(m.ui.IsVisible(m.Window("ShopWindow/Preview/Picture")))
      << "the model stands in for the picture";
  auto* strip = m.ui.Get<UIWeaponScrollView>(m.Window("ShopWindow/Strip"));
  ASSERT_NE(strip, nullptr);
  // An instantiated copy carries the prefab's name with "(Clone)" added, which ties the model on
  // the table to the weapon selected in the strip.
  EXPECT_EQ(preview->Current()->Name(), strip->CurrentWeapon()->Name() + "(Clone)");

  engine::Transform* table = preview->Table();
  float yaw = table->EulerAngles().y;
  m.Frames(60);
  // A plain difference of angles: a turn past the full circle, such as 350 to 20, reads as 330 and
  // still passes.
  EXPECT_GT(std::abs(table->EulerAngles().y - yaw), 10.0f) << "it turns by itself";
  ExpectDrawn(preview, "weapons-preview", 0.1f);

  // Another weapon replaces the model.
  for (auto& cell : strip->Cells())
    if (cell && cell->Weapon() != strip->CurrentWeapon()) {
      cell->Select();
      // Stops after one selection, because Select changes CurrentWeapon and the next cells would
      // then be compared with the new choice.
      break;
    }
  // Gives the swap time to finish; a replaced model stays a child of the table until the end of
  // its frame.
  m.Frames(5);
  ASSERT_NE(preview->Current(), nullptr);
  EXPECT_EQ(preview->Current()->Name(), strip->CurrentWeapon()->Name() + "(Clone)");
  EXPECT_EQ(table->ChildCount(), 1) << "the previous model went";

  // Leaving the screen puts the stage away.
  m.ui.Back();
  m.Frames(30);
  EXPECT_FALSE(preview->StageCamera()->gameObject().ActiveInHierarchy());
}

TEST_F(PreviewTest, TheSquadScreenShowsTheMemberIdlingOnItsStage) {
  UIModelPreview* preview = Open("HomeWindow/Team", "TeamWindow");
  ExpectWired(preview, 450, 480);
  EXPECT_FALSE(m.ui.IsVisible(m.Window("TeamWindow/Preview/Portrait")));
  EXPECT_NE(preview->Current()->GetComponent<engine::Animator>(), nullptr) << "the member idles";
  engine::Transform* socket = FindNamed(preview->Current()->transform(), "WeaponSocket");
  ASSERT_NE(socket, nullptr);
  ASSERT_EQ(socket->ChildCount(), 1) << "the idle pose holds a rifle, as in the level";
  // The socket having a child is not enough: it must hold something that can be drawn.
  EXPECT_FALSE(socket->GetChild(0)->gameObject().GetComponentsInChildren<engine::Renderer>().empty());
  ExpectDrawn(preview, "squad-preview", 0.15f);
}

TEST_F(PreviewTest, AnAdditionalPartGoesOnWithTheMainModelAndLeavesWithIt) {
  UIModelPreview* preview = Open("HomeWindow/Weapons", "ShopWindow");
  ASSERT_NE(preview, nullptr);
  const auto& weapons = e2e::App::Inventory()->AllWeapons();
  // Three weapons are needed: a main model, its additional part, and a successor that replaces
  // both.
  ASSERT_GE(weapons.size(), 3u);
  ASSERT_TRUE(weapons[0]->Preview() && weapons[1]->Preview() && weapons[2]->Preview());
  engine::GameObject* main = preview->Place(*weapons[0]->Preview(), weapons[1]->Preview());
  ASSERT_NE(main, nullptr);
  engine::GameObject* part = preview->CurrentAdditional();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->transform().Parent(), &main->transform()) << "turns and is framed with the main model";
  EXPECT_TRUE(AllOnLayer(main->transform(), PreviewLayer()));
  m.Frames(1);  // the screen's own model goes at the frame's end
  // The part hangs under the main model and not under the table, so two placed objects still count
  // as one child here.
  EXPECT_EQ(preview->Table()->ChildCount(), 1);

  // Placed without an additional part, so CurrentAdditional has to fall back to null and not keep
  // the part of the model before.
  preview->Place(*weapons[2]->Preview());
  m.Frames(1);
  EXPECT_EQ(preview->CurrentAdditional(), nullptr);
  EXPECT_EQ(preview->Table()->ChildCount(), 1) << "both went with the next model";
}

}  // namespace
