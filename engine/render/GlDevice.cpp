#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// GPU objects remember which device made them; after that device is gone their names mean nothing.
uint64_t gLiveGeneration = 0;
uint64_t gNextGeneration = 1;

struct GlMesh : GpuResource {
  uint64_t generation = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  ~GlMesh() override {
    if (generation != gLiveGeneration) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

struct GlTexture : GpuResource {
  uint64_t generation = 0;
  GLuint id = 0;
  ~GlTexture() override {
    if (generation == gLiveGeneration) glDeleteTextures(1, &id);
  }
};

constexpr GLuint kInstanceStride = sizeof(MeshInstance);
static_assert(sizeof(MeshInstance) == 20 * sizeof(float));
static_assert(sizeof(WorldVertex) == 9 * sizeof(float));
static_assert(sizeof(Vertex2D) == 8 * sizeof(float));

GLuint Compile(GLenum type, const char* body, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* sources[] = {Shaders::Header(false), body};
  glShaderSource(shader, 2, sources, nullptr);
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

void SetInstanceAttributes(size_t firstInstance) {
  auto base = static_cast<uintptr_t>(firstInstance * kInstanceStride);
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    glVertexAttribDivisor(4 + i, 1);
  }
}

}  // namespace

struct GlDevice::Program {
  GLuint id = 0;
  GLint viewProjection = -1, view = -1, texture = -1, lit = -1, toLight = -1, lightColor = -1, ambient = -1,
        fogMode = -1, fogParams = -1, fogColor = -1, alphaOnly = -1, textured = -1;
  ~Program() {
    if (id) glDeleteProgram(id);
  }
  bool Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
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
    return true;
  }
};

GlDevice::GlDevice() : generation(gNextGeneration++) { gLiveGeneration = generation; }

void GlDevice::MakeLive() { gLiveGeneration = generation; }

GlDevice::~GlDevice() {
  meshProgram.reset();
  quadProgram.reset();
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &quadBuffer);
  glDeleteBuffers(1, &quadIndexBuffer);
  glDeleteVertexArrays(1, &quadVao);
  // GPU copies still held by meshes and textures are dropped with the context, not deleted one by one.
  if (gLiveGeneration == generation) gLiveGeneration = 0;
}

bool GlDevice::Init(std::string& error) {
  meshProgram = std::make_unique<Program>();
  if (!meshProgram->Link(Shaders::kMeshVertex, Shaders::kMeshFragment, error)) return false;
  quadProgram = std::make_unique<Program>();
  if (!quadProgram->Link(Shaders::kQuadVertex, Shaders::kQuadFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &quadBuffer);
  glGenBuffers(1, &quadIndexBuffer);
  glGenVertexArrays(1, &quadVao);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
  glBindVertexArray(0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The world is left-handed and the view matrix mirrors z, which keeps on-screen winding: front faces
  // are clockwise on screen just as they are wound in the meshes.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  return true;
}

unsigned GlDevice::MeshVao(const Mesh& mesh, int& indexCount) {
  GpuSlot& slot = mesh.Gpu();
  auto* gl = dynamic_cast<GlMesh*>(slot.resource.get());
  if (gl && gl->generation == generation && slot.version == mesh.Version()) {
    indexCount = gl->indexCount;
    return gl->vao;
  }
  if (!gl || gl->generation != generation) {
    auto made = std::make_unique<GlMesh>();
    made->generation = generation;
    glGenVertexArrays(1, &made->vao);
    glGenBuffers(1, &made->vbo);
    glGenBuffers(1, &made->ibo);
    gl = made.get();
    slot.resource = std::move(made);
  }
  // Interleaved: position, normal, uv, colour. Missing or short arrays fall back to defaults.
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uv();
  const auto& c = mesh.Colors();
  std::vector<float> data;
  data.reserve(v.size() * 12);
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 normal = i < n.size() ? n[i] : Vector3::up;
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
    Color color = i < c.size() ? c[i] : Color::white;
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, color.r, color.g,
                             color.b, color.a});
  }
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const int sizes[] = {3, 3, 2, 4};
  uintptr_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<uintptr_t>(sizes[i]) * sizeof(float);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  const auto& tris = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(int)), tris.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  SetInstanceAttributes(0);
  glBindVertexArray(0);
  gl->indexCount = static_cast<int>(tris.size());
  slot.version = mesh.Version();
  indexCount = gl->indexCount;
  return gl->vao;
}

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
  bool alpha = texture->Format() == TextureFormat::Alpha8;
  const void* pixels = alpha ? static_cast<const void*>(texture->AlphaBytes().data())
                             : static_cast<const void*>(texture->Pixels32().data());
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  bool mipmaps = texture->Filter() == FilterMode::Trilinear;
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  GLint mag = texture->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
  GLint wrap = texture->Wrap() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  slot.version = texture->Version();
  return gl->id;
}

void GlDevice::BeginView(const Rect& px, bool clearColor, const Color& color, bool clearDepth) {
  auto x = static_cast<GLint>(px.x + 0.5f), y = static_cast<GLint>(px.y + 0.5f);
  auto w = static_cast<GLsizei>(px.width + 0.5f), h = static_cast<GLsizei>(px.height + 0.5f);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  GLbitfield mask = 0;
  if (clearColor) {
    glClearColor(color.r, color.g, color.b, color.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

void GlDevice::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIndexCapacity) return;
  size_t capacity = std::max<size_t>(quads, std::max<size_t>(1024, quadIndexCapacity * 2));
  std::vector<uint32_t> indices;
  indices.reserve(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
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

void GlDevice::DrawQuads(const void* vertices, size_t vertexSize, size_t count,
                         const Matrix4x4& viewProjection,
                         const std::vector<std::pair<const Texture*, std::pair<uint32_t, uint32_t>>>& runs,
                         bool is2D) {
  if (count == 0) return;
  EnsureQuadIndices(count / 4);
  glUseProgram(quadProgram->id);
  glUniformMatrix4fv(quadProgram->viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniform1i(quadProgram->texture, 0);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
  size_t bytes = count * vertexSize;
  if (bytes > quadBufferCapacity) {
    quadBufferCapacity = std::max(bytes, quadBufferCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadBufferCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  auto stride = static_cast<GLsizei>(vertexSize);
  GLint positionSize = is2D ? 2 : 3;
  uintptr_t uvOffset = static_cast<uintptr_t>(positionSize) * sizeof(float);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(uvOffset));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(uvOffset + 2 * sizeof(float)));
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [texture, range] : runs) {
    const Texture* t = texture ? texture : Texture::White();
    glBindTexture(GL_TEXTURE_2D, TextureId(t));
    glUniform1i(quadProgram->alphaOnly, t->Format() == TextureFormat::Alpha8 ? 1 : 0);
    GLsizei indices = static_cast<GLsizei>(range.second / 4 * 6);
    auto firstIndex = static_cast<uintptr_t>(range.first / 4 * 6) * sizeof(uint32_t);
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex));
    ++drawCalls;
  }
  glBindVertexArray(0);
}

void GlDevice::DrawPlan(const RenderPlan& plan, const Matrix4x4& view, const Matrix4x4& viewProjection,
                        const SceneLighting& lighting) {
  if (plan.commands.empty()) return;
  glEnable(GL_DEPTH_TEST);
  if (!plan.instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    size_t bytes = plan.instances.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max(bytes, instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), plan.instances.data());
  }
  const Program& p = *meshProgram;
  auto useMeshProgram = [&] {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, view.m);
    glUniform1i(p.texture, 0);
    glUniform3f(p.toLight, lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
    glUniform3f(p.lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
    glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform1i(p.fogMode, lighting.fogMode);
    glUniform3f(p.fogParams, lighting.fogParams.x, lighting.fogParams.y, lighting.fogParams.z);
    glUniform3f(p.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
  };
  useMeshProgram();
  glActiveTexture(GL_TEXTURE0);
  bool blending = false;
  auto setBlend = [&](bool on) {
    if (on == blending) return;
    blending = on;
    if (on) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  bool programIsMesh = true;
  size_t i = 0;
  while (i < plan.commands.size()) {
    const DrawCommand& c = plan.commands[i];
    if (c.kind == DrawCommand::Kind::Quads) {
      // Neighbouring quad commands go out in one vertex upload.
      size_t j = i;
      std::vector<std::pair<const Texture*, std::pair<uint32_t, uint32_t>>> runs;
      uint32_t base = c.first;
      while (j < plan.commands.size() && plan.commands[j].kind == DrawCommand::Kind::Quads) {
        runs.push_back({plan.commands[j].texture, {plan.commands[j].first - base, plan.commands[j].count}});
        ++j;
      }
      uint32_t end = plan.commands[j - 1].first + plan.commands[j - 1].count;
      setBlend(true);
      glDisable(GL_CULL_FACE);
      DrawQuads(plan.vertices.data() + base, sizeof(WorldVertex), end - base, viewProjection, runs, false);
      programIsMesh = false;
      i = j;
      continue;
    }
    if (!programIsMesh) {
      useMeshProgram();
      programIsMesh = true;
    }
    setBlend(c.transparent);
    glEnable(GL_CULL_FACE);
    int indexCount = 0;
    GLuint vao = MeshVao(*c.mesh, indexCount);
    glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
    glUniform1i(p.textured, c.texture ? 1 : 0);
    glUniform1i(p.lit, c.lit && lighting.lit ? 1 : 0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    SetInstanceAttributes(c.first);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(c.count));
    ++drawCalls;
    ++i;
  }
  glBindVertexArray(0);
  setBlend(false);
}

void GlDevice::DrawOverlay(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches,
                           int width, int height) {
  if (vertices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Pixels with y down to clip space.
  Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
  std::vector<std::pair<const Texture*, std::pair<uint32_t, uint32_t>>> runs;
  runs.reserve(batches.size());
  for (const auto& b : batches) runs.push_back({b.texture, {b.firstVertex, b.vertexCount}});
  DrawQuads(vertices.data(), sizeof(Vertex2D), vertices.size(), ortho, runs, true);
  glDisable(GL_BLEND);
}

bool GlDevice::ReadPixels(int width, int height, bool front, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : front ? GL_FRONT : GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL reads bottom row first.
  rgba.resize(raw.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<size_t>(y) * row);
  return true;
}

}  // namespace engine
