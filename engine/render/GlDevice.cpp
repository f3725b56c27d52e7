/*
 * Turns render plans, skies and overlays into OpenGL calls and keeps GPU copies of meshes and
 * textures up to date. Each copy lives in a slot of its mesh or texture, tagged with a device
 * generation and a version; when either differs, the next draw uploads again. Init must succeed
 * first. A view then needs its target chosen and BeginView called before DrawPlan, and a shadow
 * map has to be drawn before BeginView because it changes the viewport and scissor. GL state
 * carries over from call to call, so the order of steps inside the methods matters.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// GPU objects remember which device made them; after that device is gone their names mean nothing.
uint64_t gLiveGeneration = 0;
// Starts at 1 because a live generation of 0 means that no device is live. A number is never
// handed out twice, so objects of a destroyed device cannot match a later one.
uint64_t gNextGeneration = 1;

// GPU copy of one mesh, owned by the mesh's slot. It can outlive the device that made it, so the
// destructor checks the generation before it calls GL.
struct GlMesh : GpuResource {
  uint64_t generation = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  bool twoJoints = false;  // no vertex leans on a third or fourth joint
  ~GlMesh() override {
    // Contexts number their objects independently: buffer 5 of a dead device may also be buffer 5
    // of the live one, and deleting it here would destroy unrelated data.
    if (generation != gLiveGeneration) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// GPU copy of one texture, with the same generation rule as GlMesh. `fbo` and `depth` stay 0 for
// textures that are not render targets.
struct GlTexture : GpuResource {
  uint64_t generation = 0;
  GLuint id = 0;
  // Render targets: their framebuffer and depth buffer.
  GLuint fbo = 0, depth = 0;
  ~GlTexture() override {
    if (generation != gLiveGeneration) return;
    glDeleteTextures(1, &id);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

constexpr GLuint kInstanceStride = sizeof(MeshInstance);
// 20 floats make a stride of 80 bytes. The number must agree with the insert order and the `sizes`
// table in MeshVao.
constexpr int kVertexFloats = 20;  // position 3, normal 3, uv 2, colour 4, joints 4, weights 4
// Attribute offsets are worked out by hand from float counts, so padding or a new field in these
// structs has to stop the build.
static_assert(sizeof(MeshInstance) == 20 * sizeof(float));
static_assert(sizeof(WorldVertex) == 9 * sizeof(float));
static_assert(sizeof(Vertex2D) == 8 * sizeof(float));

// Returns 0 with `error` set on failure, and the failed shader object is already deleted then. On
// success the caller owns the shader.
GLuint Compile(GLenum type, const char* body, const char* defines, std::string& error) {
  GLuint shader = glCreateShader(type);
  // GL joins the three strings in this order, so the defines are in force when the body's
  // conditionals are read. The null length array means each string ends at its zero byte.
  const char* sources[] = {Shaders::Header(false), defines, body};
  glShaderSource(shader, 3, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Points attributes 4 to 8 at five vec4s of the instance data, starting at `firstInstance`. It
// writes into the bound vertex array and takes the bound GL_ARRAY_BUFFER, so both must be bound
// before the call.
void SetInstanceAttributes(size_t firstInstance) {
  // GL 3.3 has no base-instance draw, so the start is put into the pointers instead. With the
  // 80-byte stride, instance 3 starts at byte 240 and its third vec4 at 272.
  auto base = static_cast<uintptr_t>(firstInstance * kInstanceStride);
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    // A divisor of 1 advances these attributes once per instance rather than once per vertex.
    glVertexAttribDivisor(4 + i, 1);
  }
}

// Levels 1.. of the bound texture, each a 2×2 box filter of the one before. Done here rather than by
// glGenerateMipmap, which a software rasteriser runs as a draw per level with a shader compile and a
// wait: 10 to 150 ms a texture on the first frame.
void UploadMipmaps(const uint8_t* base, int width, int height, int channels) {
  std::vector<uint8_t> previous, next;
  const uint8_t* source = base;
  GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
  // Runs until both sides are 1, which completes the mipmap chain. A 5×3 image gives 2×1 and then
  // 1×1; GL treats a texture with a missing level as incomplete when a mipmap filter samples it.
  for (int level = 1; width > 1 || height > 1; ++level) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    next.resize(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
      // The clamp matters when one side has already shrunk to 1: both rows are then row 0, and the
      // filter averages that row with itself. The column clamp below does the same for width.
      const uint8_t* row0 = source + static_cast<size_t>(std::min(2 * y, height - 1)) * width * channels;
      const uint8_t* row1 = source + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width * channels;
      uint8_t* out = next.data() + static_cast<size_t>(y) * w * channels;
      for (int x = 0; x < w; ++x) {
        int x0 = std::min(2 * x, width - 1) * channels, x1 = std::min(2 * x + 1, width - 1) * channels;
        // Adding 2 before dividing by 4 rounds to nearest: a sum of 10 gives 3, where plain
        // division would give 2.
        for (int c = 0; c < channels; ++c)
          out[x * channels + c] =
              static_cast<uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, next.data());
    // The level just made becomes the source of the next one. Swapping keeps source and
    // destination in separate buffers, so the resize of `next` cannot disturb what is being read.
    previous.swap(next);
    source = previous.data();
    width = w;
    height = h;
  }
}

void Uniform3(GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); }
void Uniform3(GLint at, const Vector3& v) { glUniform3f(at, v.x, v.y, v.z); }

}  // namespace

// One linked shader program with its uniform locations. The same struct serves the mesh, quad,
// shadow and sky shaders, so each program fills only the locations its shaders use and the others
// stay -1.
struct GlDevice::Program {
  GLuint id = 0;
  GLint viewProjection = -1, view = -1, texture = -1, lit = -1, toLight = -1, lightColor = -1, ambient = -1,
        fogMode = -1, fogParams = -1, fogColor = -1, alphaOnly = -1, textured = -1, emission = -1,
        textureScale = -1, worldUv = -1, pointCount = -1, pointPosition = -1, pointColor = -1, shadows = -1,
        shadowStrength = -1, shadowMap = -1, shadowMatrix = -1, skinned = -1, joints = -1, additive = -1,
        inverseViewProjection = -1, cameraPosition = -1, skyTop = -1, skyHorizon = -1, skyGround = -1,
        sunColor = -1;
  uint64_t stamp = 0;  // the DrawPlan call whose shared uniforms it holds
  ~Program() {
    if (id) glDeleteProgram(id);
  }
  // Compiles both stages with the same defines, links them and looks up the uniforms. After a
  // failed link the `id` remains set, and the destructor deletes it.
  bool Link(const char* vertex, const char* fragment, std::string& error, const std::string& defines = {}) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines.c_str(), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines.c_str(), error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so no handle has to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetProgramInfoLog(id, sizeof log, nullptr, log);
      error = std::string("shader link failed: ") + log;
      return false;
    }
    // A uniform that a variant does not use gets location -1, and GL ignores writes to -1. That is
    // why the drawing code can set uniforms without asking which variant it has.
    auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
    viewProjection = at("uViewProjection");
    view = at("uView");
    texture = at("uTexture");
    lit = at("uLit");
    toLight = at("uToLight");
    lightColor = at("uLightColor");
    ambient = at("uAmbient");
    fogMode = at("uFogMode");
    fogParams = at("uFogParams");
    fogColor = at("uFogColor");
    alphaOnly = at("uAlphaOnly");
    textured = at("uTextured");
    emission = at("uEmission");
    textureScale = at("uTextureScale");
    worldUv = at("uWorldUv");
    pointCount = at("uPointCount");
    pointPosition = at("uPointPosition");
    pointColor = at("uPointColor");
    shadows = at("uShadows");
    shadowStrength = at("uShadowStrength");
    shadowMap = at("uShadowMap");
    shadowMatrix = at("uShadowMatrix");
    skinned = at("uSkinned");
    joints = at("uJoints");
    additive = at("uAdditive");
    inverseViewProjection = at("uInverseViewProjection");
    cameraPosition = at("uCameraPosition");
    skyTop = at("uSkyTop");
    skyHorizon = at("uSkyHorizon");
    skyGround = at("uSkyGround");
    sunColor = at("uSunColor");
    return true;
  }
};

// A new device becomes the live one at once, so GPU objects of an earlier device are no longer
// deleted through GL until that device calls MakeLive.
GlDevice::GlDevice() : generation(gNextGeneration++) { gLiveGeneration = generation; }

// With several devices, call this when this device's context becomes current again, so that
// destructors of its meshes and textures may delete their GL objects.
void GlDevice::MakeLive() { gLiveGeneration = generation; }

// Makes this device's GPU objects skip their GL deletes from now on. The check leaves another
// device alone if that one has become live since.
void GlDevice::Retire() {
  if (gLiveGeneration == generation) gLiveGeneration = 0;
}

// Needs the device's context to be current, because the programs and buffers are deleted through
// GL.
GlDevice::~GlDevice() {
  for (auto& program : meshPrograms) program.reset();
  quadProgram.reset();
  for (auto& program : shadowPrograms) program.reset();
  skyProgram.reset();
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &quadBuffer);
  glDeleteBuffers(1, &quadIndexBuffer);
  glDeleteVertexArrays(1, &quadVao);
  glDeleteVertexArrays(1, &emptyVao);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  // GPU copies still held by meshes and textures are dropped with the context, not deleted one by one.
  if (gLiveGeneration == generation) gLiveGeneration = 0;
}

// Needs a current context. Returns false with `error` set as soon as one of the programs made here
// fails to link.
bool GlDevice::Init(std::string& error) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string name = renderer ? renderer : "";
  // A flush mid-frame costs a tiled GPU a store of every tile; only a CPU rasteriser gains by it.
  softwareRasteriser = name.find("llvmpipe") != std::string::npos ||
                       name.find("softpipe") != std::string::npos ||
                       name.find("SwiftShader") != std::string::npos;
  // The other mesh variants link on first use; this one shows early whether the context runs them.
  if (!MeshProgram(kLit | kTextured, &error)) return false;
  quadProgram = std::make_unique<Program>();
  if (!quadProgram->Link(Shaders::kQuadVertex, Shaders::kQuadFragment, error)) return false;
  skyProgram = std::make_unique<Program>();
  if (!skyProgram->Link(Shaders::kSkyVertex, Shaders::kSkyFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &quadBuffer);
  glGenBuffers(1, &quadIndexBuffer);
  glGenVertexArrays(1, &quadVao);
  glGenVertexArrays(1, &emptyVao);
  glBindVertexArray(quadVao);
  // The index buffer binding is part of the vertex array's state. Binding it once here lets
  // DrawQuads bind only `quadVao` and still find its indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
  glBindVertexArray(0);
  // GL expects rows to start at multiples of 4 bytes by default. An Alpha8 texture 5 pixels wide
  // has rows of 5 bytes, which would be read skewed without this.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The world is left-handed and the view matrix mirrors z, which keeps on-screen winding: front faces
  // are clockwise on screen just as they are wound in the meshes.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  return true;
}

// Returns the mesh's vertex array, uploading first when the mesh's version or the device has
// changed. `twoJoints` may be null. An upload changes the array buffer binding and leaves no
// vertex array bound, so callers bind both afterwards.
unsigned GlDevice::MeshVao(const Mesh& mesh, int& indexCount, bool* twoJoints) {
  GpuSlot& slot = mesh.Gpu();
  auto* gl = dynamic_cast<GlMesh*>(slot.resource.get());
  if (gl && gl->generation == generation && slot.version == mesh.Version()) {
    indexCount = gl->indexCount;
    if (twoJoints) *twoJoints = gl->twoJoints;
    return gl->vao;
  }
  // A copy from another device is replaced by new GL objects; one that is merely out of date keeps
  // its names and gets new contents below.
  if (!gl || gl->generation != generation) {
    auto made = std::make_unique<GlMesh>();
    made->generation = generation;
    glGenVertexArrays(1, &made->vao);
    glGenBuffers(1, &made->vbo);
    glGenBuffers(1, &made->ibo);
    gl = made.get();
    slot.resource = std::move(made);
  }
  // Interleaved: position, normal, uv, colour, joints, weights. Missing or short arrays fall back to
  // defaults (an unskinned vertex follows joint 0 fully, never used unskinned).
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uv();
  const auto& c = mesh.Colors();
  const auto& bw = mesh.BoneWeights();
  // The staging array is a member, so its memory is reused from upload to upload. It is cleared
  // first and holds nothing of value between calls.
  std::vector<float>& data = scratch;
  data.clear();
  data.reserve(v.size() * kVertexFloats);
  BoneWeight none;
  bool two = true;
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 normal = i < n.size() ? n[i] : Vector3::up;
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
    Color color = i < c.size() ? c[i] : Color::white;
    const BoneWeight& w = i < bw.size() ? bw[i] : none;
    // One vertex with a third or fourth weight is enough to rule out the two-joint shader for the
    // whole mesh, since that variant is chosen per draw.
    if (w.weight[2] != 0 || w.weight[3] != 0) two = false;
    data.insert(data.end(), {v[i].x,
                             v[i].y,
                             v[i].z,
                             normal.x,
                             normal.y,
                             normal.z,
                             t.x,
                             t.y,
                             color.r,
                             color.g,
                             color.b,
                             color.a,
                             static_cast<float>(w.boneIndex[0]),
                             static_cast<float>(w.boneIndex[1]),
                             static_cast<float>(w.boneIndex[2]),
                             static_cast<float>(w.boneIndex[3]),
                             w.weight[0],
                             w.weight[1],
                             w.weight[2],
                             w.weight[3]});
  }
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  const int sizes[] = {3, 3, 2, 4, 4, 4};
  // Locations 4 to 8 are left free for the instance attributes. The byte offsets come out as 0,
  // 12, 24, 32, 48 and 64, in the order the floats were inserted above.
  const GLuint locations[] = {0, 1, 2, 3, 9, 10};
  uintptr_t offset = 0;
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(locations[i]);
    glVertexAttribPointer(locations[i], sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    offset += static_cast<uintptr_t>(sizes[i]) * sizeof(float);
  }
  // This must happen while the mesh's vertex array is bound, because that is where GL records the
  // index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  const auto& tris = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(int)), tris.data(),
               GL_STATIC_DRAW);
  // Starts the instance attributes at 0; the draw methods set them again for each command. When
  // the instance buffer grows it keeps its name, so this vertex array stays usable.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  SetInstanceAttributes(0);
  glBindVertexArray(0);
  gl->indexCount = static_cast<int>(tris.size());
  gl->twoJoints = two;
  // Recorded once the data has been handed to GL, so the next call with the same version takes the
  // early return.
  slot.version = mesh.Version();
  indexCount = gl->indexCount;
  if (twoJoints) *twoJoints = two;
  return gl->vao;
}

// Returns the GL name for a texture, uploading when needed; null means the white texture. An
// upload leaves the texture bound on the active texture unit, but the early return binds nothing,
// so callers bind the returned name themselves.
unsigned GlDevice::TextureId(const Texture* texture) {
  if (!texture) texture = Texture::White();
  GpuSlot& slot = texture->Gpu();
  auto* gl = dynamic_cast<GlTexture*>(slot.resource.get());
  if (gl && gl->generation == generation && slot.version == texture->Version()) return gl->id;
  if (!gl || gl->generation != generation) {
    auto made = std::make_unique<GlTexture>();
    made->generation = generation;
    glGenTextures(1, &made->id);
    gl = made.get();
    slot.resource = std::move(made);
  }
  glBindTexture(GL_TEXTURE_2D, gl->id);
  GLint wrap = texture->Wrap() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  if (texture->IsRenderTarget()) {
    // Storage only; a camera draws the pixels. Made again when the size changes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter wants mipmaps. This texture has only level 0, so without a
    // plain filter it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The framebuffer and depth buffer are made once and kept; when the version changes, only
    // their storage is set up again.
    if (!gl->fbo) glGenFramebuffers(1, &gl->fbo);
    if (!gl->depth) glGenRenderbuffers(1, &gl->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->Width(), texture->Height());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl->depth);
    // A render target may first be seen as a texture in the middle of a view, so the framebuffer
    // being drawn to has to be bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    slot.version = texture->Version();
    return gl->id;
  }
  bool alpha = texture->Format() == TextureFormat::Alpha8;
  const void* pixels = alpha ? static_cast<const void*>(texture->AlphaBytes().data())
                             : static_cast<const void*>(texture->Pixels32().data());
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  bool mipmaps = texture->Filter() == FilterMode::Trilinear;
  if (mipmaps)
    UploadMipmaps(static_cast<const uint8_t*>(pixels), texture->Width(), texture->Height(), alpha ? 1 : 4);

  GLint mag = texture->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // Only the minifying filter may name mipmaps. Trilinear textures have had their levels uploaded
  // above; the others use the same filter both ways.
  GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  slot.version = texture->Version();
  return gl->id;
}

// Chooses where the following views draw; null selects the device's own framebuffer. When the
// texture cannot be drawn to, false comes back and `target` is not set to it.
bool GlDevice::SetRenderTarget(RenderTexture* texture) {
  if (!texture) {
    target = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return true;
  }
  // Called for its side effect: it creates or resizes the storage and framebuffer, which are then
  // read from the slot.
  TextureId(texture);
  auto* gl = dynamic_cast<GlTexture*>(texture->Gpu().resource.get());
  if (!gl || !gl->fbo) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
  // A driver may refuse a combination of attachments or a size. Going back to the main framebuffer
  // keeps later calls from drawing into an unusable one.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    target = framebuffer;
    return false;
  }
  target = gl->fbo;
  return true;
}

// Binds the target, limits drawing to `px` and clears what is asked for. Call it for each view
// after SetRenderTarget and before DrawPlan.
void GlDevice::BeginView(const Rect& px, bool clearColor, const Color& color, bool clearDepth) {
  // Adding a half rounds non-negative values to the nearest pixel: 319.6 becomes 320, where a bare
  // cast would give 319.
  auto x = static_cast<GLint>(px.x + 0.5f), y = static_cast<GLint>(px.y + 0.5f);
  auto w = static_cast<GLsizei>(px.width + 0.5f), h = static_cast<GLsizei>(px.height + 0.5f);
  if (target == 0) target = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so this keeps one view's clear from wiping
  // its neighbours in a split screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  GLbitfield mask = 0;
  if (clearColor) {
    glClearColor(color.r, color.g, color.b, color.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    // glClear also obeys the depth mask; with depth writes off, the old depth values would remain.
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

// Draws the sky as one triangle of 3 vertices with no vertex data bound. It changes the program,
// blending, culling and depth mask, so a caller that tracks such state must allow for that.
void GlDevice::DrawSky(const SkyView& view) {
  const SkySettings& sky = view.settings;
  const Program& p = *skyProgram;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, view.inverseViewProjection.m);
  Uniform3(p.cameraPosition, view.cameraPosition);
  Uniform3(p.skyTop, sky.top);
  Uniform3(p.skyHorizon, sky.horizon);
  Uniform3(p.skyGround, sky.ground);
  Uniform3(p.toLight, sky.toLight);
  Uniform3(p.sunColor, sky.sunColor);
  // At the far plane: only where nothing was drawn yet (LEQUAL against the cleared depth).
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // The core profile refuses to draw without a vertex array, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Makes sure the shared index buffer covers `quads` quads. The pattern depends only on the quad's
// number, so it is written again only when the buffer has to grow.
void GlDevice::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIndexCapacity) return;
  // At least doubling keeps rebuilds rare: the first call makes room for 1024 quads, and asking
  // for 1025 later makes room for 2048.
  size_t capacity = std::max<size_t>(quads, std::max<size_t>(1024, quadIndexCapacity * 2));
  std::vector<uint32_t> indices;
  indices.reserve(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    // Each quad has 4 vertices in order around its edge and is split along the diagonal from the
    // first to the third. Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
    uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  quadIndexCapacity = capacity;
}

// Uploads all vertices at once and then makes one draw call per run, switching textures between
// them. `count` and the run ranges are in vertices, four to a quad, relative to `vertices`. The
// caller enables blending and sets the depth test; `fog` may be null for none.
void GlDevice::DrawQuads(const void* vertices, size_t vertexSize, size_t count, const Matrix4x4& view,
                         const Matrix4x4& viewProjection, const QuadRuns& quadRuns, bool is2D, bool additive,
                         const SceneLighting* fog) {
  if (count == 0) return;
  EnsureQuadIndices(count / 4);
  const Program& p = *quadProgram;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, view.m);
  glUniform1i(p.texture, 0);
  glUniform1i(p.additive, additive ? 1 : 0);
  glUniform1i(p.fogMode, fog ? fog->fogMode : 0);
  if (fog) {
    Uniform3(p.fogParams, fog->fogParams);
    Uniform3(p.fogColor, fog->fogColor);
  }
  // Additive quads add their colour, scaled by alpha, to what is there; the others cover it in
  // proportion to alpha.
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
  size_t bytes = count * vertexSize;
  // The buffer only grows, to at least twice its size, so a steady scene soon stops allocating.
  // Passing null reserves the space and the call below fills it.
  if (bytes > quadBufferCapacity) {
    quadBufferCapacity = std::max(bytes, quadBufferCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadBufferCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  auto stride = static_cast<GLsizei>(vertexSize);
  GLint positionSize = is2D ? 2 : 3;
  // UVs follow the position and the colour follows the UVs. That puts them at bytes 8 and 16 for
  // 2D vertices, and at 12 and 20 for world vertices.
  uintptr_t uvOffset = static_cast<uintptr_t>(positionSize) * sizeof(float);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(uvOffset + 2 * sizeof(float)));
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [texture, range] : quadRuns) {
    const Texture* t = texture ? texture : Texture::White();
    glBindTexture(GL_TEXTURE_2D, TextureId(t));
    glUniform1i(p.alphaOnly, t->Format() == TextureFormat::Alpha8 ? 1 : 0);
    // Four vertices become six indices: a run of 8 vertices starting at vertex 12 draws 12 indices
    // from index 18, which is byte 72 of the index buffer.
    GLsizei indices = static_cast<GLsizei>(range.second / 4 * 6);
    auto firstIndex = static_cast<uintptr_t>(range.first / 4 * 6) * sizeof(uint32_t);
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex));
    ++drawCalls;
  }
  glBindVertexArray(0);
}

// Puts the plan's instances into the shared buffer. Each pass does this itself, because a
// command's `first` counts from the start of its own plan's instances.
void GlDevice::UploadInstances(const RenderPlan& plan) {
  if (plan.instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  size_t bytes = plan.instances.size() * sizeof(MeshInstance);
  if (bytes > instanceCapacity) {
    instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.instances.data());
}

// Draws the depth of the plan's opaque meshes as seen from the light, for DrawPlan to sample. It
// binds the old target again at the end but leaves the viewport at the map's size and the scissor
// test off, which BeginView then sets.
void GlDevice::DrawShadowMap(const RenderPlan& plan, const Matrix4x4& lightViewProjection, int size) {
  // Texture storage is made again only when the size changes; the framebuffer and texture names
  // are kept.
  if (size != shadowSize) {
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of testing a depth against the map
    // instead of the stored depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // No colour: GLES wants the draw buffer list to say so.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light. Without this a lit surface would partly
  // shadow itself through rounding, which shows as stripes.
  glPolygonOffset(1.5f, 3.0f);
  UploadInstances(plan);
  // A new stamp makes every program's shared uniforms count as out of date, so each one gets this
  // light's matrix on first use.
  ++planStamp;
  const Program* current = nullptr;
  for (const DrawCommand& c : plan.commands) {
    // Quads and transparent meshes cast no shadow.
    if (c.kind != DrawCommand::Kind::Meshes || c.transparent) continue;
    int indexCount = 0;
    bool twoJoints = false;
    GLuint vao = MeshVao(*c.mesh, indexCount, &twoJoints);
    // 0 is for static meshes, 2 for skinned meshes whose vertices use at most two joints, and 1
    // for other skinned ones.
    Program* program = ShadowProgram(c.jointCount == 0 ? 0 : twoJoints ? 2 : 1);
    if (!program) continue;
    Program& p = *program;
    if (program != current) {
      glUseProgram(p.id);
      current = program;
      // GL keeps uniform values with the program, so coming back to a program already used in this
      // pass needs no second upload.
      if (p.stamp != planStamp) {
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, lightViewProjection.m);
        p.stamp = planStamp;
      }
    }
    if (c.material && c.material->DoubleSided())
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    if (c.jointCount > 0)
      glUniformMatrix4fv(p.joints, static_cast<GLsizei>(c.jointCount), GL_FALSE, plan.joints[c.firstJoint].m);
    glBindVertexArray(vao);
    // MeshVao may have changed this binding, and the instance pointers take whatever buffer is
    // bound when they are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    SetInstanceAttributes(c.first);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(c.count));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // `target` can still be 0 when no view has begun yet; the device's own framebuffer is meant
  // then.
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target : framebuffer);
}

// Draws one view's commands in the order the plan gives, with the sky put between the opaque and
// the transparent ones. `sky` may be null. The target, viewport and clears come from BeginView.
void GlDevice::DrawPlan(const RenderPlan& plan, const Matrix4x4& view, const Matrix4x4& viewProjection,
                        const SceneLighting& lighting, const SkyView* sky) {
  if (plan.commands.empty()) {
    if (sky) DrawSky(*sky);
    return;
  }
  glEnable(GL_DEPTH_TEST);
  UploadInstances(plan);
  // The texture exists only after DrawShadowMap has run once; until then meshes use the variants
  // without shadows.
  bool shadows = lighting.shadows && shadowTexture != 0;
  // Unused light slots add nothing, so a variant may loop over more lights than the scene has.
  const int pointBucket = lighting.pointCount == 0   ? 0
                          : lighting.pointCount <= 2 ? 1
                          : lighting.pointCount <= 4 ? 2
                                                     : 3;
  // Light counts are rounded up to 0, 2, 4 or 8 slots so that fewer shader variants are needed.
  // Three lights fall in bucket 2 and use 4 slots; lights past the eighth are left out.
  const int pointSlots = pointBucket == 0 ? 0 : 1 << pointBucket;
  float pointPositions[Shaders::kMaxPointLights * 4] = {};
  float pointColors[Shaders::kMaxPointLights * 3] = {};
  for (int i = 0; i < pointSlots; ++i) {
    pointPositions[i * 4 + 3] = 1;
    // Written as a negated test so that a NaN range is skipped too. A skipped slot keeps its black
    // colour, and so adds no light.
    if (i >= lighting.pointCount || !(lighting.points[i].range > 0)) continue;  // lights nothing
    const PointLightData& l = lighting.points[i];
    pointPositions[i * 4] = l.position.x;
    pointPositions[i * 4 + 1] = l.position.y;
    pointPositions[i * 4 + 2] = l.position.z;
    // The shader wants 1 / range², so each pixel multiplies instead of dividing.
    pointPositions[i * 4 + 3] = 1.0f / (l.range * l.range);
    pointColors[i * 3] = l.color.r;
    pointColors[i * 3 + 1] = l.color.g;
    pointColors[i * 3 + 2] = l.color.b;
  }
  // Marks a new view: a program holding an older stamp still has another view's matrices and
  // lights, and shareUniforms replaces them.
  ++planStamp;
  // The uniforms every mesh of this view shares, set once per variant and view.
  auto shareUniforms = [&](Program& p) {
    p.stamp = planStamp;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, view.m);
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, 1);
    Uniform3(p.toLight, lighting.toLight);
    Uniform3(p.lightColor, lighting.lightColor);
    Uniform3(p.ambient, lighting.ambient);
    Uniform3(p.fogParams, lighting.fogParams);
    Uniform3(p.fogColor, lighting.fogColor);
    if (pointSlots > 0) {
      glUniform4fv(p.pointPosition, pointSlots, pointPositions);
      glUniform3fv(p.pointColor, pointSlots, pointColors);
    }
    glUniform1f(p.shadowStrength, lighting.shadowStrength);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, lighting.shadowMatrix.m);
  };
  const Program* current = nullptr;
  glActiveTexture(GL_TEXTURE1);
  // The shadow map stays on unit 1 for the whole view. Unit 0 is made active again because
  // TextureId binds to whichever unit is active.
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  bool blending = false;
  bool additive = false;
  // Skips GL calls when nothing changes, by comparing with the two flags above. Blended drawing
  // leaves the depth buffer alone, so transparent surfaces do not hide each other.
  auto setBlend = [&](bool on, bool add) {
    if (on == blending && add == additive) return;
    blending = on;
    additive = add;
    if (on) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  };
  // Brings GL in line with the two flags, which start as false; setBlend would otherwise skip a
  // change that is needed.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The sky goes after the opaque meshes, where the depth test leaves it only the pixels they do not
  // cover, and before anything blended over it.
  bool skyDrawn = sky == nullptr;
  auto drawSky = [&] {
    if (skyDrawn) return;
    skyDrawn = true;
    // DrawSky turns blending off and depth writes on by itself. Going through setBlend first keeps
    // the flags true to the real state.
    setBlend(false, false);
    DrawSky(*sky);
    // DrawSky bound its own program, so the next mesh has to bind its program again even if it is
    // the one used before.
    current = nullptr;
  };
  size_t i = 0;
  bool flushed = false;
  while (i < plan.commands.size()) {
    const DrawCommand& c = plan.commands[i];
    // A software rasteriser draws nothing until a flush; flushed before the skinned meshes (sorted
    // after the static ones), its threads fill the static scene while this thread skins vertices.
    if (softwareRasteriser && !flushed && c.jointCount > 0 && !c.transparent) {
      flushed = true;
      glFlush();
    }
    if (c.transparent) drawSky();
    if (c.kind == DrawCommand::Kind::Quads) {
      // Neighbouring quad commands of one blend mode go out in one vertex upload.
      size_t j = i;
      runs.clear();
      uint32_t base = c.first;
      // Gathers commands while kind and blend mode stay the same. Commands at vertex 40 with 8
      // vertices and at 48 with 12 become runs {0, 8} and {8, 12}, counted from base 40.
      while (j < plan.commands.size() && plan.commands[j].kind == DrawCommand::Kind::Quads &&
             plan.commands[j].additive == c.additive) {
        runs.push_back({plan.commands[j].texture, {plan.commands[j].first - base, plan.commands[j].count}});
        ++j;
      }
      // Only the stretch from the first to the last command's vertices is uploaded, 40 to 60 in
      // that example. This relies on neighbouring commands having their vertices in ascending
      // order.
      uint32_t end = plan.commands[j - 1].first + plan.commands[j - 1].count;
      setBlend(true, c.additive);
      glDisable(GL_CULL_FACE);
      DrawQuads(plan.vertices.data() + base, sizeof(WorldVertex), end - base, view, viewProjection, runs,
                false, c.additive, &lighting);
      glEnable(GL_DEPTH_TEST);
      current = nullptr;
      i = j;
      continue;
    }
    const Material* m = c.material ? c.material : Material::Default();
    bool lit = c.lit && lighting.lit;
    int indexCount = 0;
    bool twoJoints = false;
    GLuint vao = MeshVao(*c.mesh, indexCount, &twoJoints);
    // Picks the shader variant. World UVs count only with a texture, and shadows and point lights
    // only when lit, so meshes that cannot use a feature share the plainer variant. A lit,
    // textured static mesh without shadows, with fog mode 1 and three lights, sets kTextured,
    // kLit, fog 1 and point bucket 2.
    unsigned key = (c.jointCount > 0 ? kSkinned | (twoJoints ? kTwoJoints : 0u) : 0u) |
                   (c.texture ? kTextured : 0u) | (c.texture && m->WorldUv() ? kWorldUv : 0u) |
                   (lit ? kLit : 0u) | (lit && shadows ? kShadowed : 0u) |
                   static_cast<unsigned>(lighting.fogMode & 3) << kFogShift |
                   (lit ? static_cast<unsigned>(pointBucket) : 0u) << kPointShift;
    Program* program = MeshProgram(key, nullptr);
    // A mesh whose variant failed to build is left out and the rest of the view is still drawn.
    // The index must advance here because `continue` skips the increment at the end.
    if (!program) {
      ++i;
      continue;
    }
    const Program& p = *program;
    if (program != current) {
      glUseProgram(p.id);
      current = program;
      if (p.stamp != planStamp) shareUniforms(*program);
    }
    // Additive blending is passed on for transparent commands only, so opaque ones always ask for
    // the same (false, false) state.
    setBlend(c.transparent, c.transparent && m->Additive());
    if (m->DoubleSided())
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    if (c.texture) {
      glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
      glUniform2f(p.textureScale, m->TextureScale().x, m->TextureScale().y);
    }
    Uniform3(p.emission, m->Emission());
    if (c.jointCount > 0)
      glUniformMatrix4fv(p.joints, static_cast<GLsizei>(c.jointCount), GL_FALSE, plan.joints[c.firstJoint].m);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The pointers are set per command since each command's instances start elsewhere in the
    // shared buffer; this also needs the mesh's vertex array to be bound already.
    SetInstanceAttributes(c.first);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(c.count));
    ++drawCalls;
    ++i;
  }
  // Covers plans without transparent commands; if the sky has been drawn already, this does
  // nothing.
  drawSky();
  glBindVertexArray(0);
  // Leaves blending off and depth writes on for whatever is drawn next.
  setBlend(false, false);
}

// Returns the program for a variant key, building it on first use. Null means the key is out of
// range or the variant does not build. With `error` null, a failure goes to the log instead.
GlDevice::Program* GlDevice::MeshProgram(unsigned key, std::string* error) {
  if (key >= meshPrograms.size()) return nullptr;
  if (meshPrograms[key]) return meshPrograms[key].get();
  // A failure is remembered, so a broken variant is compiled and reported once and not again for
  // each mesh in each frame.
  if (failedPrograms[key]) return nullptr;
  std::string defines;
  if (key & kSkinned) defines += "#define SKINNED\n";
  if (key & kTwoJoints) defines += "#define TWO_JOINTS\n";
  if (key & kTextured) defines += "#define TEXTURED\n";
  if (key & kWorldUv) defines += "#define WORLD_UV\n";
  if (key & kLit) defines += "#define LIT\n";
  if (key & kShadowed) defines += "#define SHADOWS\n";
  defines += "#define FOG " + std::to_string((key >> kFogShift) & 3) + "\n";
  unsigned bucket = (key >> kPointShift) & 3;
  // The shader's loop length matches the slots DrawPlan fills: bucket 1 gives 2, bucket 2 gives 4
  // and bucket 3 gives 8.
  defines += "#define POINT_LIGHTS " + std::to_string(bucket ? 1 << bucket : 0) + "\n";
  auto program = std::make_unique<Program>();
  std::string failure;
  if (!program->Link(Shaders::kMeshVertex, Shaders::kMeshFragment, failure, defines)) {
    failedPrograms[key] = true;
    if (error)
      *error = failure;
    else
      Log::Error("Renderer: {}", failure);
    return nullptr;
  }
  meshPrograms[key] = std::move(program);
  return meshPrograms[key].get();
}

// Works like MeshProgram for the depth-only shaders. `joints` is an index from 0 to 2 and is not
// checked here.
GlDevice::Program* GlDevice::ShadowProgram(int joints) {
  auto& slot = shadowPrograms[joints];
  if (slot) return slot.get();
  if (failedShadow[joints]) return nullptr;
  auto program = std::make_unique<Program>();
  std::string failure;
  const char* defines = joints == 0   ? ""
                        : joints == 2 ? "#define SKINNED\n#define TWO_JOINTS\n"
                                      : "#define SKINNED\n";
  if (!program->Link(Shaders::kShadowVertex, Shaders::kShadowFragment, failure, defines)) {
    failedShadow[joints] = true;
    Log::Error("Renderer: {}", failure);
    return nullptr;
  }
  slot = std::move(program);
  return slot.get();
}

// Draws the 2D layer over the finished views, straight into the device's own framebuffer. Depth,
// culling and scissor are switched off so that batches simply cover each other in list order.
void GlDevice::DrawOverlay(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches,
                           int width, int height) {
  if (vertices.empty()) return;
  // The overlay never goes into a render texture, so a target left over from the last camera is
  // dropped.
  target = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Pixels with y down to clip space.
  Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
  // The run list is a member shared with DrawPlan to save allocations; it is filled afresh for
  // each use.
  runs.clear();
  runs.reserve(batches.size());
  for (const auto& b : batches) runs.push_back({b.texture, {b.firstVertex, b.vertexCount}});
  DrawQuads(vertices.data(), sizeof(Vertex2D), vertices.size(), Matrix4x4::identity, ortho, runs, true, false,
            nullptr);
  glDisable(GL_BLEND);
}

// Reads the device's own framebuffer into `rgba`, top row first. `front` matters only for a
// window's framebuffer. On failure `rgba` is left as it was.
bool GlDevice::ReadPixels(int width, int height, bool front, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // A framebuffer object has colour attachments rather than front and back buffers, and GL reports
  // an error if the wrong kind is named.
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : front ? GL_FRONT : GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL reads bottom row first.
  rgba.resize(raw.size());
  // Rows are tightly packed because Init sets the pack alignment to 1. The loop turns them over:
  // with a height of 3, output row 0 comes from GL row 2.
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<size_t>(y) * row);
  return true;
}

}  // namespace engine
