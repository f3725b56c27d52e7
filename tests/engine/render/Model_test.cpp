/*
 * Writes small glTF models to a temporary folder and loads them back, through the asset database
 * or directly with LoadModel. The good model is followed from file to scene objects, animation
 * clips, joint matrices and finally pixels, with the change of handedness checked along the way.
 * The remaining tests spoil one thing at a time: damage inside the model must fail the load with
 * an error naming the file, while an unusable external image must cost just the texture and a
 * warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "GltfFixture.h"
#include "RenderTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Overwrites one key time of the first clip's first sampler in the buffer.
void SetKeyTime(tinygltf::Model& g, size_t key, float time) {
  // The sampler's input is the accessor holding the key times. The byte position is the view's
  // offset plus the accessor's offset plus four bytes per earlier key, which holds for tightly
  // packed floats in buffer 0. memcpy is used because the bytes need not be aligned for a float.
  const auto& accessor = g.accessors[static_cast<size_t>(g.animations[0].samplers[0].input)];
  const auto& view = g.bufferViews[static_cast<size_t>(accessor.bufferView)];
  std::memcpy(&g.buffers[0].data[view.byteOffset + accessor.byteOffset + key * sizeof(float)], &time,
              sizeof time);
}

// Compares each axis on its own, so a failure shows which component is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The files must exist before the world opens the folder, so the constructor writes them first and
// creates the world last. Members are destroyed in reverse order, so the world goes before the
// folder it reads from.
struct ModelWorld {
  rendertest::TempFolder folder;
  std::unique_ptr<rendertest::HeadlessWorld> w;
  explicit ModelWorld(bool binary = true) {
    // This is EXPECT because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(
        rendertest::SkinnedBar().Write(folder / (binary ? "Models/Bar.glb" : "Models/Bar.gltf"), binary));
    // The model is nested in another prefab under the name "Look", so paths inside the holder
    // start with "Look/" instead of "Bar/". The temporary stream closes at the end of the
    // statement, so the text is on disk before the world starts.
    std::ofstream(folder / "Holder.prefab") << R"({"name": "Holder", "children": [
      {"prefab": "@Models/Bar", "name": "Look", "position": [0, 0, 4]}]})";
    w = std::make_unique<rendertest::HeadlessWorld>(folder.Path());
  }
  AssetDatabase& Assets() { return w->world->Assets(); }
};

TEST(Model, NodesBecomeObjectsInTheEnginesHandedness) {
  // Both containers hold the same model, so each expectation below must hold for the binary and
  // the text form alike.
  for (bool binary : {true, false}) {
    SCOPED_TRACE(binary ? ".glb" : ".gltf");
    ModelWorld m(binary);
    auto* root = m.Assets().Load<GameObject>("Models/Bar");
    ASSERT_NE(root, nullptr) << m.Assets().LastError();
    EXPECT_EQ(root->Name(), "Bar");
    ASSERT_EQ(root->transform().ChildCount(), 3);
    Transform* spine = root->transform().Find("Hips/Spine");
    ASSERT_NE(spine, nullptr);
    ExpectNear(spine->LocalPosition(), {0, 1, 0});
    Transform* crate = root->transform().Find("Crate");
    ASSERT_NE(crate, nullptr);
    // glTF +x is the engine's -x; a quarter turn about glTF's +y turns +z to glTF +x, so engine -x.
    ExpectNear(crate->LocalPosition(), {-3, 0, 1});
    ExpectNear(crate->LocalRotation() * Vector3::forward, {-1, 0, 0});

    const Mesh* tri = crate->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->Triangles().size(), 3u);
    // Rewound: the engine's clockwise front faces agree with the (mirrored) normals.
    const auto& v = tri->Vertices();
    const auto& t = tri->Triangles();
    // A positive dot product with the normal means the winding and the normal agree. Mirroring one
    // axis turns clockwise into anticlockwise, so converting the positions without reordering the
    // indices would make this negative.
    Vector3 face = Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(Vector3::Dot(face, tri->Normals()[0]), 0);
    EXPECT_EQ(crate->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), Color::green);

    auto* skinned = root->transform().Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->Bones().size(), 2u);
    EXPECT_EQ(skinned->RootBone(), &root->transform().Find("Hips")->transform());
    EXPECT_EQ(skinned->SharedMaterial()->GetColor(), Color::red);
    EXPECT_NEAR(skinned->SharedMaterial()->Emission().r, 0.1f, 1e-5f);
    EXPECT_TRUE(skinned->SharedMesh()->Skinned());
    // Parts by name, and the model as a prefab instance in JSON.
    EXPECT_EQ(m.Assets().Load<Mesh>("Models/Bar#Bar"), skinned->SharedMesh());
    EXPECT_NE(m.Assets().Load<Material>("Models/Bar#Green"), nullptr);
    auto* holder = m.Assets().Load<GameObject>("Holder");
    ASSERT_NE(holder, nullptr) << m.Assets().LastError();
    Transform* look = holder->transform().Find("Look/Hips/Spine");
    ASSERT_NE(look, nullptr);
    // A clone's bones are the clone's own transforms.
    auto* cloned = holder->transform().Find("Look/Body")->GetComponent<SkinnedMeshRenderer>();
    // If cloning kept the prefab's bone pointers, posing the clone's skeleton would leave its skin
    // behind.
    EXPECT_EQ(cloned->Bones()[1].get(), look);
  }
}

TEST(Model, ClipsAreAnimatorClipsOverThePathsOfTheirBones) {
  ModelWorld m;
  auto* walk = m.Assets().Load<AnimationClip>("Models/Bar#Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->IsLooping()) << "walk cycles loop";
  EXPECT_NEAR(walk->Length(), 1, 1e-5f);
  ASSERT_EQ(walk->tracks.size(), 2u);
  const TransformTrack* spine = nullptr;
  const TransformTrack* hips = nullptr;
  // Sorts the two tracks without relying on their order. Whatever is not "Hips/Spine" lands in
  // hips, which is why its path is checked afterwards.
  for (const auto& t : walk->tracks) (t.path == "Hips/Spine" ? spine : hips) = &t;
  ASSERT_NE(spine, nullptr);
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(hips->path, "Hips");
  EXPECT_NEAR(hips->positionY.Evaluate(0.5f), 0.25f, 1e-4f);
  // A quarter turn about glTF +z is a quarter turn the other way about the engine's z; halfway is 45°.
  Quaternion half = Quaternion::Euler(spine->rotationX.Evaluate(0.5f), spine->rotationY.Evaluate(0.5f),
                                      spine->rotationZ.Evaluate(0.5f));
  ExpectNear(half * Vector3::up, {0.70710678f, 0.70710678f, 0}, 2e-3f);
  // Asking for a part the model does not have gives null.
  EXPECT_EQ(m.Assets().Load<AnimationClip>("Models/Bar#Run"), nullptr);
}

TEST(Model, SkinnedVerticesFollowTheirBones) {
  ModelWorld m;
  auto* prefab = m.Assets().Load<GameObject>("Models/Bar");
  ASSERT_NE(prefab, nullptr);
  // The instance stands away from the origin so that a joint matrix without the object's own
  // position would give wrong results.
  GameObject* bar = Instantiate(*prefab, {5, 0, 0}, Quaternion::identity);
  Transform* spine = bar->transform().Find("Hips/Spine");
  spine->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  auto* skin = bar->transform().Find("Body")->GetComponent<SkinnedMeshRenderer>();
  std::vector<Matrix4x4> joints;
  skin->JointMatrices(joints);
  ASSERT_EQ(joints.size(), 2u);
  const Mesh& mesh = *skin->SharedMesh();
  // Skins one vertex on the CPU: the vertex goes through each of its four joint matrices, and the
  // results are summed by weight. The matrices already lead to world space, so the sums can be
  // compared with world positions.
  auto skinned = [&](int i) {
    Vector3 p;
    const BoneWeight& w = mesh.BoneWeights()[static_cast<size_t>(i)];
    for (int k = 0; k < 4; ++k)
      p += joints[static_cast<size_t>(w.boneIndex[k])].MultiplyPoint3x4(
               mesh.Vertices()[static_cast<size_t>(i)]) *
           w.weight[k];
    return p;
  };
  // Bottom rows follow the hips; the top row turns with the spine about its joint at (5, 1, 0).
  ExpectNear(skinned(0), bar->transform().Position() + mesh.Vertices()[0]);
  Vector3 top = mesh.Vertices()[4];
  // Subtracting (0,1,0) gives the vertex's offset from the joint in the rest pose, which is then
  // turned and moved with the spine. A point one unit above the joint would go from (5,2,0) to
  // (4,1,0).
  ExpectNear(skinned(4), spine->Position() + spine->Rotation() * (top - Vector3{0, 1, 0}));
  Bounds b = skin->WorldBounds();
  // The bounds must follow the pose. Rest-pose bounds could miss the bent top, and the model would
  // be culled while still in view.
  EXPECT_TRUE(b.Contains(skinned(4)));
}

TEST(Model, SkinnedModelDrawsWhereItsBonesAre) {
  std::string why;
  if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << why;
  ModelWorld m;
  m.w->backend.SetScreenSize(320, 240);
  GameObject* camera = GameObject::Create("Camera");
  auto* cam = camera->AddComponent<Camera>();
  cam->SetBackgroundColor(Color::black);
  camera->transform().SetPosition({0, 1, -4});
  GameObject* bar = Instantiate(*m.Assets().Load<GameObject>("Models/Bar"), {0, 0, 0}, Quaternion::identity);
  // Seen from -z the bar's front (glTF +z) faces away; draw both sides.
  bar->transform().Find("Body")->GetComponent<SkinnedMeshRenderer>()->MaterialInstance().SetDoubleSided(true);
  // The thresholds are loose because lighting changes how bright the red is; low green and blue
  // rule out the black background and grey or white surfaces.
  auto red = [](Color32 c) { return c.r > 60 && c.g < 30 && c.b < 30; };
  CapturedFrame upright, bent;
  m.w->world->Frame();
  ASSERT_TRUE(CaptureFrame(*m.w->world, upright));
  // Nothing but this bone changes between the two captures, so a difference in the pixels comes
  // from the skinning.
  bar->transform().Find("Hips/Spine")->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  m.w->world->Frame();
  ASSERT_TRUE(CaptureFrame(*m.w->world, bent));
  // When the variable is set, its value is used as a path prefix for saving both captures, which
  // helps to see why a pixel count failed.
  if (const char* dump = std::getenv("VARDOSK_DUMP_CAPTURE")) {
    upright.WritePng(std::string(dump) + ".upright.png");
    bent.WritePng(std::string(dump) + ".bent.png");
  }
  // Upright, the top metre stands above the centre column; bent, it lies off to one side at mid height.
  Vector3 topAt = cam->WorldToScreenPoint({0, 1.8f, 0});
  // Screen points count y from the bottom and captured rows count from the top, hence the flip: a
  // point at y 150 is in row 90.
  int tx = static_cast<int>(topAt.x), ty = 240 - static_cast<int>(topAt.y);
  EXPECT_GT(upright.Count(tx - 3, ty - 3, tx + 3, ty + 3, red), 30);
  EXPECT_EQ(bent.Count(tx - 3, ty - 3, tx + 3, ty + 3, red), 0);
  // This is the same spot on the bar, 0.8 above the spine joint, carried along by the bone.
  // Upright it was at (0, 1.8, 0); after the quarter turn it is at (-0.8, 1, 0).
  Vector3 side = cam->WorldToScreenPoint(bar->transform().Find("Hips/Spine")->TransformPoint({0, 0.8f, 0}));
  int sx = static_cast<int>(side.x), sy = 240 - static_cast<int>(side.y);
  EXPECT_GT(bent.Count(sx - 3, sy - 3, sx + 3, sy + 3, red), 30);
}

TEST(Model, DamagedFilesFailNamingTheFile) {
  rendertest::TempFolder folder;
  ASSERT_TRUE(rendertest::SkinnedBar().Write(folder / "Good.glb"));
  // Like the two helpers below, this returns a function that writes a file. The data is captured
  // by value because the writer runs in the loop at the end, long after the helper has returned.
  auto text = [](std::string json) {
    return [json](const std::filesystem::path& f) {
      std::ofstream(f) << json;
      return true;
    };
  };
  std::ifstream in(folder / "Good.glb", std::ios::binary);
  std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Starts from a fresh model each time, so one case's edit cannot leak into another.
  auto broken = [](auto edit) {
    auto b = rendertest::SkinnedBar();
    edit(b.model);
    return b;
  };
  struct Case {
    const char* name;
    std::function<bool(const std::filesystem::path&)> write;
    // A piece of text the error must contain, which shows that the intended check caught the
    // damage and not some other one.
    const char* reason;
  };
  auto bytes = [&](std::vector<uint8_t> data) {
    return [data](const std::filesystem::path& f) {
      std::ofstream(f, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
      return true;
    };
  };
  // The lambda keeps its own copy of the builder; mutable makes that copy non-const when Write is
  // called on it.
  auto model = [&](rendertest::GltfBuilder b, bool binary = true) {
    return [b, binary](const std::filesystem::path& f) mutable { return b.Write(f, binary); };
  };
  // Half of a good file keeps a proper beginning, so the loader has to notice that the rest is
  // missing.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const Case cases[] = {
      {"Truncated.glb", bytes(truncated), "not a readable glTF file"},
      {"Text.glb", bytes({'h', 'e', 'l', 'l', 'o'}), "not a readable glTF file"},
      {"Empty.glb", bytes({}), "not a readable glTF file"},
      {"LongAccessor.glb", model(broken([](tinygltf::Model& g) { g.accessors[0].count = 100000; })),
       "reads past the end"},
      {"BadIndex.glb", model(broken([](tinygltf::Model& g) {
         auto& data = g.buffers[0].data;
         size_t at = g.bufferViews[2].byteOffset;  // the first index
         // glTF numbers are little-endian, so this replaces the low byte of the first index and
         // makes it at least 99.
         data[at] = 99;
       })),
       "index is out of range"},
      {"BadJoint.glb", model(broken([](tinygltf::Model& g) {
         size_t at = g.bufferViews[3].byteOffset;  // the first vertex's first joint
         // The skin has two joints, so 0 and 1 are the valid values.
         g.buffers[0].data[at] = 7;
       })),
       "joint the skin does not have"},
      {"BadSkeleton.glb", model(broken([](tinygltf::Model& g) { g.skins[0].skeleton = 40; })),
       "skeleton is not a node"},
      {"Cycle.glb", model(broken([](tinygltf::Model& g) { g.nodes[0].children = {1}; })), "appears twice"},
      // Rotations are resampled per second: a clip of 1e30 s would ask for more keys than memory holds.
      {"EndlessClip.glb", model(broken([](tinygltf::Model& g) { SetKeyTime(g, 1, 1e30f); })),
       "key time is outside"},
      {"NegativeKeyTime.glb", model(broken([](tinygltf::Model& g) { SetKeyTime(g, 0, -5); })),
       "key time is outside"},
      {"Outside.gltf",
       text(
           R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "../../../../../etc/hostname", "byteLength": 4}]})"),
       "outside the assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path file = folder / "Models" / c.name;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(c.write(file));
    std::string error;
    // The second argument is the folder that referenced files must stay within, which the
    // "Outside" case tries to leave.
    auto loaded = LoadModel(file, folder.Path() / "Models", error);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The crate's material with a texture: bytes inside the model, or (empty) an image to name a file for.
rendertest::GltfBuilder TexturedCrate(const std::vector<unsigned char>& inside) {
  auto b = rendertest::SkinnedBar();
  tinygltf::Image image;
  image.name = "Paint";
  if (!inside.empty()) {
    auto& data = b.model.buffers[0].data;
    tinygltf::BufferView view;
    view.buffer = 0;
    // The offset must be read before the bytes are appended. Adding them at the end of the buffer
    // keeps the offsets of the existing views valid.
    view.byteOffset = data.size();
    view.byteLength = inside.size();
    data.insert(data.end(), inside.begin(), inside.end());
    b.model.bufferViews.push_back(view);
    image.bufferView = static_cast<int>(b.model.bufferViews.size()) - 1;
    image.mimeType = "image/png";
  }
  b.model.images.push_back(image);
  tinygltf::Texture texture;
  // Image 0 here and texture 0 below are the ones just added, which holds as long as the bar
  // brings no images or textures of its own.
  texture.source = 0;
  b.model.textures.push_back(texture);
  b.model.materials[1].pbrMetallicRoughness.baseColorTexture.index = 0;
  return b;
}

// An external image can fail in three ways, and each must leave a loaded model with its plain
// colour and exactly one warning. The last part shows the opposite rule for embedded images, where
// the load itself fails.
TEST(Model, AnImageFileThatCannotBeUsedLeavesItsMaterialsUntextured) {
  struct Case {
    const char* name;
    const char* uri;
    const char* fileBytes;  // written at the uri; null leaves it missing
    const char* reason;
  };
  const Case cases[] = {
      {"Missing", "Gone.png", nullptr, "not found"},
      {"NotAnImage", "Junk.png", "hello", "decode"},
      {"Outside", "../../../../../../etc/hostname", nullptr, "outside the assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rendertest::TempFolder folder;
    std::filesystem::path file = folder / "Models" / (std::string(c.name) + ".gltf");
    ASSERT_TRUE(TexturedCrate({}).Write(file, false));
    {
      // The writer drops uris of files it cannot find: name the image's file afterwards.
      std::ifstream in(file);
      std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // This must match the writer's output to the character, spacing included. The assertion
      // below stops the test if that output changes, instead of loading a file without a uri.
      const std::string unnamed = "\"bufferView\": -1,";
      size_t at = json.find(unnamed);
      ASSERT_NE(at, std::string::npos);
      json.replace(at, unnamed.size(), std::string("\"uri\": \"") + c.uri + "\",");
      std::ofstream(file) << json;
    }
    // "Junk.png" exists but holds no image, so it passes the lookup and fails at decoding.
    if (c.fileBytes) std::ofstream(folder / "Models" / c.uri) << c.fileBytes;
    // Capturing starts right before the load, so the single line counted below can come from
    // nothing earlier.
    LogCapture log(LogLevel::Warning);
    std::string error;
    auto loaded = LoadModel(file, folder.Path() / "Models", error);
    ASSERT_NE(loaded, nullptr) << error;
    auto* green = dynamic_cast<Material*>(loaded->SubAsset("Green"));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->MainTexture(), nullptr);
    EXPECT_EQ(green->GetColor(), (Color{0, 1, 0, 1}));
    // The rest of the model is whole.
    EXPECT_NE(loaded->SubAsset("Walk"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& warning = log.Lines()[0].text;
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.uri), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
  }
  // Image bytes inside the model that do not decode are a damaged model.
  rendertest::TempFolder folder;
  std::filesystem::path file = folder / "Models" / "BadInside.glb";
  // These are the same five bytes as in "Junk.png", now stored in the model's own buffer.
  ASSERT_TRUE(TexturedCrate({'h', 'e', 'l', 'l', 'o'}).Write(file));
  std::string error;
  EXPECT_EQ(LoadModel(file, folder.Path() / "Models", error), nullptr);
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("image 0"), std::string::npos) << error;
}

}  // namespace
