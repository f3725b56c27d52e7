/*
 * Checks the geometry, texture coordinates and batches that images and immediate GUI calls
 * produce. Most tests run a world frame, which paints through the default painter onto the shared
 * Canvas2D overlay, and then read its vertices back. The nine-slice test installs a
 * RecordingPainter for its duration and reads commands instead. Expected positions are screen
 * pixels with y down around the canvas centre (640, 360), while rotation and scale are set on
 * transforms whose y points up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/Objects.h"
#include "engine/ui/GUI.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;
using namespace enginetest;

namespace {

// Draws through the default painter onto the renderer's overlay, which is inspected headless.
class OverlayTest : public UiTest {
 protected:
  OverlayTest() { Canvas2D::Get().Clear(); }
  // The overlay lives outside the fixture, so what a test drew would otherwise stay there after
  // it.
  ~OverlayTest() override { Canvas2D::Get().Clear(); }
  const std::vector<Vertex2D>& Drawn() const { return Canvas2D::Get().Vertices(); }
};

// The size check guards the indexing below, but ASSERT returns from this helper alone and the
// calling test goes on. An empty uvs list leaves the texture coordinates unchecked.
void ExpectCorners(const std::vector<Vertex2D>& v, const std::vector<Vector2>& positions,
                   const std::vector<Vector2>& uvs) {
  ASSERT_EQ(v.size(), positions.size());
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v[i].position.x, positions[i].x, 1e-3f);
    EXPECT_NEAR(v[i].position.y, positions[i].y, 1e-3f);
    if (uvs.empty()) continue;
    EXPECT_NEAR(v[i].uv.x, uvs[i].x, 1e-4f);
    EXPECT_NEAR(v[i].uv.y, uvs[i].y, 1e-4f);
  }
}

struct TurnCase {
  const char* name;
  float degrees;
  float scaleX;
  std::vector<Vector2> corners;  // screen pixels, y down: bottom left, top left, top right, bottom right
};

TEST_F(OverlayTest, TurnedAndMirroredImagesDrawTheirOwnQuad) {
  const float h = std::sqrt(0.5f);
  // For the eighth turn, the bottom left corner is (-50, -25) from the centre. Turned 45 degrees
  // anticlockwise with y up it becomes (-25h, -75h), and flipping y for the screen gives (640 -
  // 25h, 360 + 75h). Mirroring negates x alone, so the same corner lands at x 690.
  const TurnCase cases[] = {
      {"upright", 0, 1, {{590, 385}, {590, 335}, {690, 335}, {690, 385}}},
      {"a quarter turn", 90, 1, {{665, 410}, {615, 410}, {615, 310}, {665, 310}}},
      {"an eighth turn",
       45,
       1,
       {{640 - 25 * h, 360 + 75 * h},
        {640 - 75 * h, 360 + 25 * h},
        {640 + 25 * h, 360 - 75 * h},
        {640 + 75 * h, 360 - 25 * h}}},
      {"mirrored", 0, -1, {{690, 385}, {690, 335}, {590, 335}, {590, 385}}},
  };
  Texture texture(4, 4);
  auto sprite = Sprite::Create(&texture, {}, {0.5f, 0.5f});
  auto* image = Box("Marker", nullptr, {0, 0}, {100, 50});
  image->SetSprite(sprite);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image->transform().SetLocalEulerAngles({0, 0, c.degrees});
    image->transform().SetLocalScale({c.scaleX, 1, 1});
    world.Frame();
    // The count stays at one in each pass, so the quad of the frame before has been dropped.
    ASSERT_EQ(Canvas2D::Get().QuadCount(), 1);
    // The texture coordinates are the same for each case because they travel with their corners:
    // that is what turns or flips the picture along with the quad.
    ExpectCorners(Drawn(), c.corners, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(Canvas2D::Get().Batches()[0].texture, &texture);
  }
}

struct Sight : Behaviour {
  void OnGUI() override {
    // The rotation has to be set before the draw call it should affect. The rectangle spans
    // -10..10 by -50..-40 around this pivot.
    GUIUtility::RotateAroundPivot(45, {100, 100});
    GUI::DrawTexture({90, 50, 20, 10}, Texture::White());
  }
};

TEST_F(OverlayTest, GuiRotationDrawsATurnedQuad) {
  GameObject::Create("HUD")->AddComponent<Sight>();
  world.Frame();
  const float h = std::sqrt(0.5f);
  // Each corner around the pivot: (dx, dy) turns to ((dx - dy) h, (dx + dy) h), clockwise on screen.
  auto turn = [&](float dx, float dy) { return Vector2{100 + (dx - dy) * h, 100 + (dx + dy) * h}; };
  // The lower edge comes first, which with y down is dy = -40: turn(-10, -40) gives (100 + 30h,
  // 100 - 50h), about (121.2, 64.6).
  ExpectCorners(Drawn(), {turn(-10, -40), turn(-10, -50), turn(10, -50), turn(10, -40)}, {});
}

TEST_F(OverlayTest, RadialFillsDrawTheirTrianglesClipped) {
  auto quarter = [&](const char* name, Transform* parent, Vector2 at) {
    auto* image = Box(name, parent, at, {100, 100});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.25f);
    return image;
  };
  // The lower left quarter on screen: two triangles, each one piece repeating its last point.
  auto* open = quarter("Cooldown", nullptr, {0, 0});
  world.Frame();
  // The overlay stores quads, so two triangles take eight vertices. Texture coordinates follow
  // position: (590, 410) is the image's lower left corner and maps to (0, 0), the centre to (0.5,
  // 0.5).
  ExpectCorners(
      Drawn(),
      {{640, 360}, {590, 360}, {590, 410}, {590, 410}, {640, 360}, {590, 410}, {640, 410}, {640, 410}},
      {{0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0}});

  // The same image inside a mask over x 615..715: the strip 615..640 of that quarter is left.
  open->gameObject().SetActive(false);
  auto* mask = Rect("Mask", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {25, 0}, {100, 200});
  mask->gameObject().AddComponent<RectMask2D>();
  // The mask is centred at x 665, so -25 puts this image back at 640, where the open one was.
  quarter("Masked", &mask->transform(), {-25, 0});
  world.Frame();
  const auto& v = Drawn();
  ASSERT_FALSE(v.empty());
  float area = 0;
  // Clipping may cut the fill into any number of pieces, so the test sums areas instead of listing
  // corners. Each quad is split into two triangles from its first vertex, each worth half the
  // cross product of its sides; a repeated last point adds nothing.
  for (size_t q = 0; q + 3 < v.size(); q += 4)
    for (size_t t : {q + 1, q + 2}) {
      Vector2 a = v[q].position, b = v[t].position, d = v[t + 1].position;
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
  EXPECT_NEAR(area, 25 * 50, 1e-2f);
  // The area alone would accept a piece of the right size in the wrong place, so the bounds are
  // checked too.
  for (const auto& p : v) {
    EXPECT_GE(p.position.x, 615 - 1e-3f);
    EXPECT_LE(p.position.x, 640 + 1e-3f);
    EXPECT_GE(p.position.y, 360 - 1e-3f);
    EXPECT_LE(p.position.y, 410 + 1e-3f);
  }
  EXPECT_EQ(Canvas2D::Get().Batches().size(), 1u);
}

struct Unpin : Behaviour {
  GameObject* target = nullptr;
  void OnGUI() override { Destroy(target); }
};

TEST_F(OverlayTest, ARunTimeSpriteOutlivesItsImageUntilTheOverlayIsDrawn) {
  auto* image = Box("Promo", nullptr, {0, 0}, {64, 64});
  auto texture = std::make_shared<Texture>(8, 8);
  std::weak_ptr<Texture> watch = texture;
  // Ownership moves into the sprite, leaving the test with just the weak pointer; a shared pointer
  // kept here would stop the texture from ever expiring.
  image->SetSprite(Sprite::Create(std::move(texture), {}, {0.5f, 0.5f}));
  GameObject::Create("Closer")->AddComponent<Unpin>()->target = &image->gameObject();
  world.Frame();  // paints, then the image goes at the end of the frame
  ASSERT_FALSE(watch.expired()) << "the overlay still draws with it";
  // The pointer from lock() is a temporary that ends with this statement, so it does not keep the
  // texture alive past the Clear below.
  EXPECT_EQ(Canvas2D::Get().Batches()[0].texture, watch.lock().get());
  Canvas2D::Get().Clear();
  EXPECT_TRUE(watch.expired());
}

struct SliceCase {
  const char* name;
  Vector4 spriteBorder;
  Vector4 imageBorder;
  std::vector<float> xs, ys;  // slice edges on screen (y down)
  std::vector<float> us;      // slice edges in the texture
};

// Turns thousandths back into floats. The set has already sorted the edges and merged those shared
// by neighbouring slices.
std::vector<float> Edges(const std::set<long>& milli) {
  std::vector<float> out;
  for (long m : milli) out.push_back(static_cast<float>(m) / 1000);
  return out;
}

using PainterTest = UiTest;

TEST_F(PainterTest, NineSlicingTakesTheImagesBorderElseTheSprites) {
  // Borders run left, bottom, right, top. The panel covers x 540..740 and y 260..460, so {10, 20,
  // 30, 40} cuts x at 540 + 10 and 740 - 30, and y, which points down, at 260 + 40 and 460 - 20.
  // In the 100 texel wide texture the same cuts fall at 0.1 and 0.7.
  const SliceCase cases[] = {
      {"the sprite's", {10, 20, 30, 40}, {}, {540, 550, 710, 740}, {260, 300, 440, 460}, {0, 0.1f, 0.7f, 1}},
      {"the image's own",
       {10, 20, 30, 40},
       {5, 5, 5, 5},
       {540, 545, 735, 740},
       {260, 265, 455, 460},
       {0, 0.05f, 0.95f, 1}},
      {"neither", {}, {}, {540, 740}, {260, 460}, {0, 1}},
  };
  Texture texture(100, 100);
  Sprite sprite(&texture);
  auto* image = Box("Panel", nullptr, {0, 0}, {200, 200});
  image->SetSprite(&sprite);
  image->SetType(Image::Type::Sliced);
  RecordingPainter painter;
  IUiPainter::SetCurrent(&painter);
  // Declared after the painter, so it is destroyed first and the current painter never points at a
  // dead object, however the test ends.
  struct Restore {
    ~Restore() { IUiPainter::SetCurrent(nullptr); }
  } restore;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sprite.SetBorder(c.spriteBorder);
    image->SetBorder(c.imageBorder);
    painter.Clear();
    world.Frame();
    std::set<long> xs, ys, us;
    // Rounding to thousandths makes edges that differ by float noise count as one.
    auto milli = [](float v) { return std::lround(v * 1000); };
    for (const auto& q : painter.commands) {
      if (q.kind != RecordingPainter::Command::Kind::Quad) continue;
      EXPECT_EQ(q.texture, &texture);
      xs.insert({milli(q.rect.XMin()), milli(q.rect.XMax())});
      ys.insert({milli(q.rect.YMin()), milli(q.rect.YMax())});
      for (const auto& corner : q.corners) us.insert(milli(corner.uv.x));
    }
    // Four edges each way make 3 × 3 = 9 quads, and two edges make a single one.
    EXPECT_EQ(painter.Count(RecordingPainter::Command::Kind::Quad),
              static_cast<int>((c.xs.size() - 1) * (c.ys.size() - 1)));
    EXPECT_EQ(Edges(xs), c.xs);
    EXPECT_EQ(Edges(ys), c.ys);
    EXPECT_EQ(Edges(us), c.us);
  }
  EXPECT_TRUE(image->SliceBorder() == Vector4{});
}

}  // namespace
