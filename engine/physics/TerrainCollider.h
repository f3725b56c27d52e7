#pragma once
// A heightfield. The object's position is the terrain's corner; the grid runs along +x and +z.
// Heights are 0..1 of Size().y. The object's rotation and scale are not applied.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
 public:
  Kind GetKind() const override { return Kind::Terrain; }

  // Samples along x and along z (at least 2 each); heights row by row, x fastest.
  int ResolutionX() const { return resolutionX; }
  int ResolutionZ() const { return resolutionZ; }
  // World size: width (x), maximum height (y), length (z).
  const Vector3& Size() const { return size; }
  const std::vector<float>& Heights() const { return heights; }
  void SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, const Vector3& size);

  // Surface weights per alphamap cell: `layers` weights per cell, cells row by row, x fastest,
  // covering the whole terrain.
  void SetAlphamaps(int width, int length, int layers, std::vector<float> weights);
  int AlphamapWidth() const { return alphamapWidth; }
  int AlphamapLength() const { return alphamapLength; }
  int AlphamapLayers() const { return alphamapLayers; }
  const std::vector<std::string>& SurfaceNames() const { return surfaceNames; }
  void SetSurfaceNames(std::vector<std::string> names) { surfaceNames = std::move(names); }

  // World height of the surface at (x, z), clamped to the edges; linear on the collision triangles.
  float HeightAt(const Vector3& worldPoint) const;
  // Weights of each alphamap layer at the cell under the point (empty without alphamaps).
  std::vector<float> AlphamapWeightsAt(const Vector3& worldPoint) const;
  // The layer with the largest weight under the point, or -1 without alphamaps.
  int DominantSurfaceAt(const Vector3& worldPoint) const;

  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("resolutionX", resolutionX);
    v("resolutionZ", resolutionZ);
    v("size", size);
    v("heights", heights);
    v("alphamapWidth", alphamapWidth);
    v("alphamapLength", alphamapLength);
    v("alphamapLayers", alphamapLayers);
    v("alphamaps", alphamaps);
    v("surfaceNames", surfaceNames);
  }

  // Height sample (ix, iz) in world units above the corner; indices are clamped.
  float Sample(int ix, int iz) const;
  bool HasValidGrid() const;

 private:
  int resolutionX = 0;
  int resolutionZ = 0;
  Vector3 size = {100, 30, 100};
  std::vector<float> heights;
  int alphamapWidth = 0;
  int alphamapLength = 0;
  int alphamapLayers = 0;
  std::vector<float> alphamaps;
  std::vector<std::string> surfaceNames;
};

}  // namespace engine
