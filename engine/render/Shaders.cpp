#include "engine/render/Shaders.h"

namespace engine {

const char* Shaders::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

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

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse transpose keeps normals right under non-uniform scale.
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  vDepth = -(uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

const char* const Shaders::kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;

uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uToLight;     // unit vector towards the light, world space
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential
uniform vec3 uFogParams;   // start, end, density
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

float FogVisibility(float depth) {
  if (uFogMode == 1) return clamp((uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * depth), 0.0, 1.0);
  return 1.0;
}

void main() {
  vec4 albedo = texture(uTexture, vUv) * vColor;
  vec3 rgb = albedo.rgb;
  if (uLit != 0) {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    rgb *= uAmbient + uLightColor * diffuse;
  }
  rgb = mix(uFogColor, rgb, FogVisibility(vDepth));
  fragColor = vec4(rgb, albedo.a);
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
