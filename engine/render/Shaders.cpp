/*
 * Holds the GLSL sources as string constants, without a version line, so the text from Header has
 * to be put in front of them. The mesh and shadow vertex shaders both begin with
 * VARDOSK_MESH_INPUTS and so share attribute slots and skinning code. Mesh features are chosen by
 * preprocessor defines, which means one program per combination, while the quad shader switches on
 * uniforms. The outputs of a vertex shader must keep the names and types its fragment shader takes
 * as inputs.
 */
#include "engine/render/Shaders.h"

namespace engine {

// GLSL wants #version before anything else, so defines go between this text and the body. GLSL ES
// gives fragment shaders no default precision for floats or shadow samplers, and would reject the
// bodies without these precision lines.
const char* Shaders::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                "precision mediump sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Skinning and the model transform, shared by the lit and the shadow pass. Features are compiled in
// (Shaders::Defines) rather than switched by uniforms: a software rasteriser runs both sides of a
// branch, and constant loop bounds let it index the light arrays directly.
#define VARDOSK_MESH_INPUTS                                                                  \
  "layout(location = 0) in vec3 aPosition;\n"                                                \
  "layout(location = 1) in vec3 aNormal;\n"                                                  \
  "layout(location = 2) in vec2 aUv;\n"                                                      \
  "layout(location = 3) in vec4 aColor;\n"                                                   \
  "layout(location = 4) in vec4 iModel0;\n"                                                  \
  "layout(location = 5) in vec4 iModel1;\n"                                                  \
  "layout(location = 6) in vec4 iModel2;\n"                                                  \
  "layout(location = 7) in vec4 iModel3;\n"                                                  \
  "layout(location = 8) in vec4 iColor;\n"                                                   \
  "layout(location = 9) in vec4 aJoints;\n"                                                  \
  "layout(location = 10) in vec4 aWeights;\n"                                                \
  "#ifdef SKINNED\n"                                                                         \
  "uniform mat4 uJoints[48];\n"                                                              \
  "mat4 Skin() {\n"                                                                          \
  "#ifdef TWO_JOINTS\n"                                                                      \
  "  return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)];\n"  \
  "#else\n"                                                                                  \
  "  return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +\n" \
  "         aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];\n"  \
  "#endif\n"                                                                                 \
  "}\n"                                                                                      \
  "#endif\n"

// Turns a vertex into world space once, then derives everything else from `world`. iModel0 to
// iModel3 are the columns of the instance matrix; with SKINNED they are ignored. Nothing
// normalises joint weights, so they must add up to one: under TWO_JOINTS, weights of 0.5, 0.3 and
// 0.2 lose the third and leave vWorld at 0.8 of its proper value. Skinned normals skip the inverse
// transpose, which suits joints that rotate and scale evenly. vDepth is negated because view space
// looks down -z, so points ahead of the camera get positive depth.
const char* const Shaders::kMeshVertex = VARDOSK_MESH_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat4 uShadowMatrix;  // world to the shadow map's texture space (xy) and depth (z)

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
out float vDepth;

void main() {
#ifdef SKINNED
  // Joints already reach world space.
  mat4 skin = Skin();
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = mat3(skin) * aNormal;
#else
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse transpose keeps normals right under non-uniform scale.
  vNormal = transpose(inverse(mat3(model))) * aNormal;
#endif
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor * iColor;
#ifdef SHADOWS
  vShadow = (uShadowMatrix * world).xyz;
#else
  vShadow = vec3(0.0);
#endif
  vDepth = -(uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

// Features: TEXTURED, WORLD_UV, LIT, SHADOWS, FOG (1 linear, 2 exponential), POINT_LIGHTS (count).
const char* const Shaders::kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
in float vDepth;

uniform sampler2D uTexture;
uniform vec2 uTextureScale;
uniform vec3 uToLight;      // unit vector towards the sun, world space
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform vec4 uPointPosition[8];  // xyz position, w 1 / range²
uniform vec3 uPointColor[8];
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogParams;    // start, end, density
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

float FogVisibility(float depth) {
#if FOG == 1
  return clamp((uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG == 2
  return clamp(exp(-uFogParams.z * depth), 0.0, 1.0);
#else
  return 1.0;
#endif
}

#ifdef SHADOWS
float SunShadow(float facing) {
  if (facing <= 0.0) return 1.0;
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  // Slope-scaled bias against acne; the linear compare filters 2×2 texels.
  float bias = 0.0015 + 0.003 * (1.0 - facing);
  float lit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - bias));
  return mix(1.0, lit, uShadowStrength);
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#ifdef TEXTURED
#ifdef WORLD_UV
  // Projected from world space along the main axis of the normal.
  vec3 a = abs(n);
  vec2 uv = a.x > a.y && a.x > a.z ? vWorld.zy : (a.y > a.z ? vWorld.xz : vWorld.xy);
#else
  vec2 uv = vUv;
#endif
  vec4 albedo = texture(uTexture, uv * uTextureScale) * vColor;
#else
  vec4 albedo = vColor;
#endif
  vec3 color = albedo.rgb;
#ifdef LIT
  float facing = dot(n, uToLight);
  // A little more ambient from above than from below gives unlit sides some shape.
  vec3 light = uAmbient * (0.8 + 0.2 * n.y);
#ifdef SHADOWS
  light += uLightColor * max(facing, 0.0) * SunShadow(facing);
#else
  light += uLightColor * max(facing, 0.0);
#endif
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPosition[i].xyz - vWorld;
    float d2 = dot(d, d);
    float k = clamp(1.0 - d2 * uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * (k * k) * max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8));
  }
#endif
  color *= light;
#endif
  color += uEmission;
  fragColor = vec4(mix(uFogColor, color, FogVisibility(vDepth)), albedo.a);
}
)";

// Computes the world position exactly as kMeshVertex does, so a surface and its shadow line up;
// change the two together. Both passes also need the same SKINNED and TWO_JOINTS choice for a
// given mesh, or the shadow takes another pose.
const char* const Shaders::kShadowVertex = VARDOSK_MESH_INPUTS R"(
uniform mat4 uViewProjection;

void main() {
#ifdef SKINNED
  vec4 world = Skin() * vec4(aPosition, 1.0);
#else
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// Depth only: the shadow map has no colour to write.
const char* const Shaders::kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer, just a draw of three vertices. Their corners are (-1,-1), (3,-1) and
// (-1,3), which contain the whole -1 to 1 square. With z equal to w the depth lands on the far
// plane, so against a depth buffer cleared to 1 the sky passes a less-or-equal test but not a
// strict less.
const char* const Shaders::kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const Shaders::kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uToLight;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = dir.y;
  vec3 sky = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6)) : mix(uSkyHorizon, uSkyGround, min(-up * 4.0, 1.0));
  float sun = max(dot(dir, uToLight), 0.0);
  sky += uSunColor * (pow(sun, 900.0) * 4.0 + pow(sun, 12.0) * 0.25);
  fragColor = vec4(sky, 1.0);
}
)";

// There is no model matrix, so positions must already be in the space uViewProjection expects.
// uView feeds only the fog depth. Slots 1 and 2 hold uv and colour here, unlike in the mesh
// layout, so the two vertex formats are not interchangeable.
const char* const Shaders::kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uView;

out vec2 vUv;
out vec4 vColor;
out float vDepth;

void main() {
  vUv = aUv;
  vColor = aColor;
  vDepth = -(uView * vec4(aPosition, 1.0)).z;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The fog formulas match FogVisibility in the mesh shader, so change them together to keep quads
// and meshes fading alike. In linear mode with start 10 and end 50, depth 20 gives (50 - 20) / 40
// = 0.75 visibility; the 1e-4 floor avoids dividing by zero when start equals end. A mode other
// than 1 or 2 means no fog. Mixing in the fog colour under additive blending would brighten the
// background, so that case only dims. Alpha is left unfogged.
const char* const Shaders::kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;

uniform sampler2D uTexture;
uniform int uAlphaOnly;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform int uAdditive;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vColor;
  float fog = 1.0;
  if (uFogMode == 1) fog = clamp((uFogParams.y - vDepth) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) fog = clamp(exp(-uFogParams.z * vDepth), 0.0, 1.0);
  // Additive light fades out in fog; blended colour fades towards the fog colour.
  c.rgb = uAdditive != 0 ? c.rgb * fog : mix(uFogColor, c.rgb, fog);
  fragColor = c;
}
)";

}  // namespace engine
