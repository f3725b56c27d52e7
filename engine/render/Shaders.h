#pragma once
// Every GLSL source of the renderer. Bodies are written in the common subset of GLSL 330 core and
// GLSL ES 300; only the first lines (Header) differ between desktop GL and GLES.
namespace engine::Shaders {

// "#version 330 core" on desktop; "#version 300 es" plus default precisions on GLES.
const char* Header(bool gles);

// Most point lights lighting one frame, and joints of one skinned draw (keep in step with the shaders).
inline constexpr int kMaxPointLights = 8;
inline constexpr int kMaxJoints = 48;

// Meshes, drawn instanced: per-vertex position, normal, uv, colour, joints and weights; per-instance
// model matrix and colour. Per-pixel light from the sun (with its shadow map) and up to eight point
// lights, ambient light, emission, fog; textures by mesh UVs or projected in world space.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Depth only, for the sun's shadow map (the mesh vertex layout, skinning included).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// A full-screen gradient sky with a sun, drawn behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Textured, vertex-coloured triangles in any space (world quads and the 2D overlay).
// An Alpha8 texture is sampled as white with its alpha (uAlphaOnly). World quads are fogged.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::Shaders
