/*
 * Holds a terrain as a grid of heights and a separate grid of surface weights, and answers point
 * queries on both. The object's position is the corner with the lowest x and z, and size stretches
 * both grids over the same ground. HeightAt checks HasValidGrid before calling Sample, which
 * relies on a filled grid.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

void TerrainCollider::SetHeights(int newResolutionX, int newResolutionZ, std::vector<float> newHeights,
                                 const Vector3& newSize) {
  resolutionX = newResolutionX;
  resolutionZ = newResolutionZ;
  heights = std::move(newHeights);
  size = newSize;
  ShapeChanged();
}

void TerrainCollider::SetAlphamaps(int width, int length, int layers, std::vector<float> weights) {
  alphamapWidth = width;
  alphamapLength = length;
  alphamapLayers = layers;
  // No ShapeChanged here, since the weights do not affect the collision shape.
  alphamaps = std::move(weights);
}

bool TerrainCollider::HasValidGrid() const {
  // One cell needs two samples per axis; the product is taken in size_t so large resolutions do
  // not overflow int.
  return resolutionX >= 2 && resolutionZ >= 2 &&
         heights.size() >= static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ) &&
         size.x > 0 && size.z > 0;
}

float TerrainCollider::Sample(int ix, int iz) const {
  ix = std::clamp(ix, 0, resolutionX - 1);
  iz = std::clamp(iz, 0, resolutionZ - 1);
  return heights[static_cast<size_t>(iz * resolutionX + ix)] * size.y;
}

float TerrainCollider::HeightAt(const Vector3& worldPoint) const {
  Vector3 corner = transform().Position();
  if (!HasValidGrid()) return corner.y;
  float u = std::clamp((worldPoint.x - corner.x) / size.x, 0.0f, 1.0f) * static_cast<float>(resolutionX - 1);
  float v = std::clamp((worldPoint.z - corner.z) / size.z, 0.0f, 1.0f) * static_cast<float>(resolutionZ - 1);
  // Keeps the far edge inside the last cell: with 5 samples, u = 4 gives ix = 3 and fx = 1.
  int ix = std::min(static_cast<int>(u), resolutionX - 2);
  int iz = std::min(static_cast<int>(v), resolutionZ - 2);
  // For fx 0.25 and fz 0.5 the sum 0.75 selects the triangle at h00; above 1 it is the one at h11.
  float fx = u - static_cast<float>(ix), fz = v - static_cast<float>(iz);
  float h00 = Sample(ix, iz), h10 = Sample(ix + 1, iz), h01 = Sample(ix, iz + 1),
        h11 = Sample(ix + 1, iz + 1);
  // The cell's two triangles share the diagonal from (0, 1) to (1, 0), as the collision shape does.
  float h = fx + fz <= 1 ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                         : h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
  return corner.y + h;
}

std::vector<float> TerrainCollider::AlphamapWeightsAt(const Vector3& worldPoint) const {
  if (alphamapWidth <= 0 || alphamapLength <= 0 || alphamapLayers <= 0 ||
      alphamaps.size() < static_cast<size_t>(alphamapWidth * alphamapLength * alphamapLayers) ||
      size.x <= 0 || size.z <= 0)
    return {};
  Vector3 corner = transform().Position();
  // Points outside take the nearest edge cell. With width 4, a fraction of 0.6 gives 2.4 and so
  // cell 2.
  int cx = std::clamp(static_cast<int>(std::floor((worldPoint.x - corner.x) / size.x * alphamapWidth)), 0,
                      alphamapWidth - 1);
  int cz = std::clamp(static_cast<int>(std::floor((worldPoint.z - corner.z) / size.z * alphamapLength)), 0,
                      alphamapLength - 1);
  // A cell's layer weights lie side by side: width 4, 3 layers and cell (2, 1) start at (4 + 2) *
  // 3 = 18.
  auto begin = alphamaps.begin() + static_cast<std::ptrdiff_t>((cz * alphamapWidth + cx) * alphamapLayers);
  return {begin, begin + alphamapLayers};
}

int TerrainCollider::DominantSurfaceAt(const Vector3& worldPoint) const {
  auto weights = AlphamapWeightsAt(worldPoint);
  if (weights.empty()) return -1;
  // On a tie the lowest layer index wins, as max_element returns the first maximum.
  return static_cast<int>(std::max_element(weights.begin(), weights.end()) - weights.begin());
}

}  // namespace engine
