#pragma once
// Every GLSL source of the renderer. Bodies are written in the common subset of GLSL 330 core and
// GLSL ES 300; only the first lines (Header) differ between desktop GL and GLES.
namespace engine::Shaders {

// "#version 330 core" on desktop; "#version 300 es" plus default precisions on GLES.
const char* Header(bool gles);

// Meshes, drawn instanced: per-vertex position, normal, uv, colour; per-instance model matrix and colour.
// Lit or unlit Lambert with one directional light, ambient light and fog, all per vertex.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Textured, vertex-coloured triangles in any space (world quads and the 2D overlay).
// An Alpha8 texture is sampled as white with its alpha (uAlphaOnly).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::Shaders
