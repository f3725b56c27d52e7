/*
 * Loads textures, materials, prefabs and fonts from files written to a temporary folder and checks
 * the values that arrive in the engine objects. The files are written before the headless world
 * opens the folder, and assets are then requested by path without an extension. Other tests encode
 * textures and decode them again, and check that damaged files are refused with a reason.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Creates missing parent folders first, since opening an ofstream does not.
void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A 2×2 PNG: top row red, green; bottom row blue, white (as an image is written, top first).
void WritePng(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  // The final argument is the row stride: 2 pixels of 4 channels make 8 bytes.
  ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, pixels, 8));
}

TEST(RenderAssets, TexturesMaterialsAndComponentsLoadFromFiles) {
  rendertest::TempFolder folder;
  WritePng(folder / "Textures/Checker.png");
  WriteText(folder / "Materials/Crate.asset",
            R"({"type": "Material", "color": "#FF8000", "texture": "@Textures/Checker", "lit": false,
                "transparent": true, "renderQueue": 3500})");
  WriteText(folder / "Resources/Crate.prefab", R"({
    "name": "Crate", "layer": 0,
    "components": [
      {"type": "MeshFilter", "primitive": "Cube"},
      {"type": "MeshRenderer", "material": "@Materials/Crate"},
      {"type": "Camera", "fieldOfView": 75, "clearFlags": "Depth", "backgroundColor": [0, 0, 0, 1],
       "rect": [0, 0, 0.5, 1], "depth": 2},
      {"type": "Light", "intensity": 2, "color": "#00FF00"},
      {"type": "ParticleSystem", "burstCount": 7, "looping": false, "startColor": "#FF0000"}
    ]})");
  std::filesystem::create_directories(folder / "Fonts");
  // A real font is copied from the source tree so that the world has one of its own to offer as
  // the default.
  std::filesystem::copy_file(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets/Fonts/DejaVuSans.ttf",
                             folder / "Fonts/DejaVuSans.ttf");
  rendertest::HeadlessWorld w(folder.Path());

  auto* texture = w.world->Assets().Load<Texture>("Textures/Checker");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 2);
  // Texture rows count from the bottom while the file stores the top row first, so (0, 0) is the
  // blue pixel of the file's second row.
  EXPECT_EQ(texture->GetPixel(0, 0), (Color32{0, 0, 255, 255})) << "bottom row first";
  EXPECT_EQ(texture->GetPixel(1, 1), (Color32{0, 255, 0, 255}));
  // Each coordinate is limited to the image on its own: (5, -3) becomes (1, 0), the white pixel
  // with alpha 128.
  EXPECT_EQ(texture->GetPixel(5, -3), (Color32{255, 255, 255, 128})) << "clamped";

  auto* material = w.world->Assets().Load<Material>("Materials/Crate");
  ASSERT_NE(material, nullptr);
  // Hex 80 is 128, so green is expected as 128/255 and not as 0.5.
  EXPECT_TRUE(material->GetColor() == (Color{1, 128 / 255.0f, 0, 1}));
  // The same pointer, not an equal copy: the material's reference leads to the texture that was
  // loaded before.
  EXPECT_EQ(material->MainTexture(), texture);
  EXPECT_FALSE(material->Lit());
  EXPECT_EQ(material->RenderQueue(), 3500);

  auto* prefab = Resources::Load<GameObject>("Crate");
  ASSERT_NE(prefab, nullptr) << w.world->Assets().LastError();
  GameObject* crate = Instantiate(*prefab);
  EXPECT_EQ(crate->GetComponent<MeshFilter>()->SharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
  // The prefab's reference likewise resolves to the material that is already loaded.
  EXPECT_EQ(crate->GetComponent<MeshRenderer>()->SharedMaterial(), material);
  auto* camera = crate->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 75);
  EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(camera->ViewportRect().width, 0.5f);
  EXPECT_FLOAT_EQ(camera->Depth(), 2);
  EXPECT_FLOAT_EQ(crate->GetComponent<Light>()->Intensity(), 2);
  EXPECT_EQ(Light::Main(), crate->GetComponent<Light>());
  auto* ps = crate->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->BurstCount(), 7);
  EXPECT_FALSE(ps->Looping());
  // The burst shows up once a frame has run, and with 7 configured exactly 7 particles are alive
  // after it.
  w.world->Frame();
  EXPECT_EQ(ps->ParticleCount(), 7);

  EXPECT_EQ(Font::Default(), w.world->Assets().Load<Font>("Fonts/DejaVuSans")) << "the world's font first";
}

TEST(RenderAssets, TexturesEncodeToImagesThatDecodeBack) {
  Texture t(3, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  t.SetPixel(2, 1, {0, 0, 255, 100});
  std::vector<uint8_t> png = t.EncodeToPNG();
  // The PNG signature alone takes 8 bytes, so a real image has to be longer.
  ASSERT_GT(png.size(), 8u);
  Texture back;
  std::string error;
  ASSERT_TRUE(back.LoadImage(png.data(), png.size(), error)) << error;
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  // PNG is lossless, so colour and alpha must match exactly, in the opposite corner too, which
  // would reveal a flipped row order.
  EXPECT_EQ(back.GetPixel(2, 1), (Color32{0, 0, 255, 100}));

  Texture solid(16, 16);
  // JPEG is lossy, so one flat colour is used and the checks below allow small differences.
  solid.Fill({0, 200, 0, 255});
  std::vector<uint8_t> jpg = solid.EncodeToJPG(90);
  ASSERT_TRUE(back.LoadImage(jpg.data(), jpg.size(), error)) << error;
  Color32 c = back.GetPixel(8, 8);
  EXPECT_NEAR(c.g, 200, 4);
  EXPECT_LT(c.r + c.b, 10);
  // A texture without pixels encodes to an empty buffer.
  EXPECT_TRUE(Texture().EncodeToPNG().empty());
}

TEST(RenderAssets, BadFilesFailWithAReason) {
  rendertest::TempFolder folder;
  WriteText(folder / "Textures/Broken.png", "not a png");
  WriteText(folder / "Fonts/Broken.ttf", "not a font");
  rendertest::HeadlessWorld w(folder.Path());
  LogCapture log;
  EXPECT_EQ(w.world->Assets().Load<Texture>("Textures/Broken"), nullptr);
  // Read before the font is tried, because LastError is consulted again for that failure.
  EXPECT_NE(w.world->Assets().LastError().find("decode"), std::string::npos) << w.world->Assets().LastError();
  EXPECT_EQ(w.world->Assets().Load<Font>("Fonts/Broken"), nullptr);
  // Each message must name the step or format that failed, so whoever supplied the file can tell
  // what is wrong with it.
  EXPECT_NE(w.world->Assets().LastError().find("TrueType"), std::string::npos);
}

}  // namespace
