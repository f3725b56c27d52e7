/*
 * Checks how mesh effects on an Image change the corners it paints, and that repainting with
 * effects leaves the heap alone. The tests call Paint on the image directly, outside any world
 * frame, and read the quads back from a RecordingPainter. Two small effects, one scaling red along
 * the stream and one copying red into green, give different colours when their order or enabled
 * flags differ. The replaced global operator new forms count allocations while a thread-local flag
 * is set, and the second test raises that flag just around the paint.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

// Counts this thread's heap allocations while a test asks, so a paint that allocates shows.
namespace {
// Thread-local, so work on other threads cannot disturb the count. The constant initialisers let
// operator new read both before any other static has been set up.
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* CountedAllocateOrNull(std::size_t size) noexcept {
  if (tCounting) ++tAllocations;
  // malloc(0) may return null, which would look like a failure here and become bad_alloc above, so
  // an empty request takes one byte.
  return std::malloc(size ? size : 1);
}

void* CountedAllocate(std::size_t size) {
  if (void* p = CountedAllocateOrNull(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form that pairs with the deletes below, or the sanitizer sees its own new freed by free()
// (std::stable_sort takes its buffer with the nothrow form).
void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocateOrNull(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace enginetest;

namespace {

// Paints the corners of the whole stream from dark to light, in drawing order.
struct Ramp : BaseMeshEffect {
  int calls = 0;
  size_t lastSize = 0;
  // With four corners, red is multiplied by 0.25, 0.5, 0.75 and 1, so each corner shows its place
  // in the stream. The counters tell the test whether the effect ran and on how many corners.
  void ModifyMesh(std::vector<UIVertex>& stream) override {
    ++calls;
    lastSize = stream.size();
    for (size_t i = 0; i < stream.size(); ++i)
      stream[i].color.r *= static_cast<float>(i + 1) / static_cast<float>(stream.size());
  }
};

// Gives green the corner's red: after the ramp, green ramps too; before it, green stays.
struct RedToGreen : BaseMeshEffect {
  void ModifyMesh(std::vector<UIVertex>& stream) override {
    for (auto& v : stream) v.color.g = v.color.r;
  }
};

class MeshEffectTest : public UiTest {
 protected:
  MeshEffectTest() {
    // The image is white, so a painted colour equals the factor an effect applied.
    image = Box("Panel", nullptr, {0, 0}, {200, 100});
    image->SetColor({1, 1, 1, 1});
  }
  void Paint() {
    painter.Clear();
    PaintContext context{painter, image->transform().LocalToWorldMatrix(), 720, 1, 1};
    image->Paint(context);
  }
  std::vector<Color> CornerColors() const {
    std::vector<Color> out;
    // A tint may sit in the vertices or in the command; the product of the two is what reaches the
    // screen, so the test does not depend on the split.
    for (const auto& c : painter.commands)
      if (c.kind == RecordingPainter::Command::Kind::Quad)
        for (const auto& v : c.corners) out.push_back(v.color * c.color);
    return out;
  }
  Image* image = nullptr;
  RecordingPainter painter;
};

TEST_F(MeshEffectTest, EffectsRewriteTheCornersInComponentOrderAndSkipDisabledOnes) {
  // Ramp is added first on purpose: in the reverse order green would copy red while it is still 1
  // and stay 1.
  auto* ramp = image->gameObject().AddComponent<Ramp>();
  auto* copy = image->gameObject().AddComponent<RedToGreen>();
  struct Case {
    const char* name;
    bool rampOn, copyOn;
    std::vector<Color> corners;
  };
  const Case cases[] = {
      {"both", true, true, {{0.25f, 0.25f, 1, 1}, {0.5f, 0.5f, 1, 1}, {0.75f, 0.75f, 1, 1}, {1, 1, 1, 1}}},
      {"ramp only", true, false, {{0.25f, 1, 1, 1}, {0.5f, 1, 1, 1}, {0.75f, 1, 1, 1}, {1, 1, 1, 1}}},
      {"none", false, false, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ramp->SetEnabled(c.rampOn);
    copy->SetEnabled(c.copyOn);
    Paint();
    auto got = CornerColors();
    ASSERT_EQ(got.size(), c.corners.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].r, c.corners[i].r, 1e-5f);
      EXPECT_NEAR(got[i].g, c.corners[i].g, 1e-5f);
    }
  }
  // Ramp is enabled in two of the three cases; a disabled effect must not be called. One plain
  // quad gives it four corners.
  EXPECT_EQ(ramp->calls, 2);
  EXPECT_EQ(ramp->lastSize, 4u);
}

TEST_F(MeshEffectTest, RepaintingAGraphicWithAnEffectAllocatesNothing) {
  image->gameObject().AddComponent<Ramp>();
  image->gameObject().AddComponent<RedToGreen>();
  // Room is made up front so that growth of the recorder's own vector is not charged to the paint.
  painter.commands.reserve(16);
  Paint();  // the first paint may size the buffers
  Paint();
  PaintContext context{painter, image->transform().LocalToWorldMatrix(), 720, 1, 1};
  long allocations = 0;
  for (int i = 0; i < 3; ++i) {
    painter.Clear();
    tAllocations = 0;
    tCounting = true;
    image->Paint(context);
    tCounting = false;
    allocations += tAllocations;
  }
  EXPECT_EQ(allocations, 0);
  // Zero allocations would also result from painting nothing, so the quad must be there.
  EXPECT_EQ(painter.Count(RecordingPainter::Command::Kind::Quad), 1);
}

}  // namespace
