#include "engine/render/Shaders.h"

namespace engine {

const char* Shaders::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

// Lighting and fog are per vertex: meshes here are low-poly with flat faces, and the fragment stage is
// what a phone's GPU (or a software rasteriser) pays for per pixel.
const char* const Shaders::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;

uniform mat4 uViewProjection;
uniform mat4 uView;
uniform int uLit;
uniform vec3 uToLight;     // unit vector towards the light, world space
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential
uniform vec3 uFogParams;   // start, end, density

out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;

float FogVisibility(float depth) {
  if (uFogMode == 1) return clamp((uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * depth), 0.0, 1.0);
  return 1.0;
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vLight = vec3(1.0);
  if (uLit != 0) {
    // Inverse transpose keeps normals right under non-uniform scale.
    vec3 normal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(normal, uToLight), 0.0);
  }
  vUv = aUv;
  vColor = aColor * iColor;
  vFog = FogVisibility(-(uView * world).z);
  gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;

uniform sampler2D uTexture;
uniform int uTextured;  // 0: skip the fetch
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 albedo = uTextured != 0 ? texture(uTexture, vUv) * vColor : vColor;
  fragColor = vec4(mix(uFogColor, albedo.rgb * vLight, vFog), albedo.a);
}
)";

const char* const Shaders::kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const Shaders::kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform int uAlphaOnly;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaOnly != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

}  // namespace engine
