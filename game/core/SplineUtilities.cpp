/*
 * Turns a few control points into a smooth list of points, and such a list into a flat strip of
 * triangles. GenerateSplinePoints walks cubic Hermite segments with one running parameter;
 * GenerateGeometry puts a pair of vertices at each point and joins neighbouring pairs, and its
 * second form loads the result into a mesh.
 */
#include "game/core/SplineUtilities.h"

#include "engine/render/Mesh.h"

namespace OVFramework::Utilities {

using engine::Vector3;

std::vector<Vector3> SplineUtilities::GenerateSplinePoints(const std::vector<Vector3>& controlPoints,
                                                           float step, bool uniform) {
  std::vector<Vector3> out;
  const std::size_t n = controlPoints.size();
  if (n < 2) return out;
  if (n == 2) return controlPoints;
  // Written as a negation so that NaN is caught along with zero and negatives; any of them would
  // keep the loop below from ending.
  if (!(step > 0)) step = 0.01f;
  float t = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector3& p0 = controlPoints[i];
    const Vector3& p1 = controlPoints[i + 1];
    // An inner point's tangent is half the vector between its neighbours, the same value for the
    // segments on both sides, so the curve has no kink there. The end points use their only
    // segment.
    Vector3 m0 = i == 0 ? p1 - p0 : (p1 - controlPoints[i - 1]) / 2.0f;
    Vector3 m1 = i + 2 < n ? (controlPoints[i + 2] - p0) / 2.0f : p1 - p0;
    for (; t < 1;) {
      float t2 = t * t, t3 = t2 * t;
      out.push_back(p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) +
                    m1 * (t3 - t2));
      float advance = step;
      if (uniform) {
        Vector3 derivative = p0 * (6 * t2 - 6 * t) + m0 * (3 * t2 - 4 * t + 1) + p1 * (-6 * t2 + 6 * t) +
                             m1 * (3 * t2 - 2 * t);
        float speed = derivative.Magnitude();
        // A segment between coincident points has no length to walk; step through its parameter instead.
        if (speed > 1e-6f) advance = step / speed;
      }
      t += advance;
    }
    // The overshoot carries into the next segment to keep the spacing even: with step 0.4, t runs
    // 0, 0.4, 0.8, 1.2, and the next segment starts at 0.2.
    t -= 1;
  }
  out.push_back(controlPoints.back());
  return out;
}

RibbonGeometry SplineUtilities::GenerateGeometry(const std::vector<Vector3>& points,
                                                 const Vector3& normalDirection, float width) {
  RibbonGeometry geometry;
  const std::size_t n = points.size();
  if (n < 2) return geometry;
  for (std::size_t i = 0; i < n; ++i) {
    // The last point has no successor and reuses the direction of the segment before it.
    Vector3 d = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
    Vector3 side = Vector3::Cross(d, normalDirection).Normalized();
    Vector3 tangent = d.Normalized();
    geometry.vertices.push_back(points[i] + side * (width / 2));
    geometry.vertices.push_back(points[i] - side * (width / 2));
    geometry.tangents.push_back({tangent.x, tangent.y, tangent.z, 0});
    geometry.tangents.push_back({tangent.x, tangent.y, tangent.z, 0});
    // Divided by n, not n - 1, so u stays below 1: four points give 0, 0.25, 0.5 and 0.75.
    float u = static_cast<float>(i) / static_cast<float>(n);
    geometry.uv.push_back({u, 0});
    geometry.uv.push_back({u, 1});
  }
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    // Point i owns vertices 2i and 2i + 1. For i = 0 the quad is triangles 0, 1, 3 and 0, 3, 2,
    // both wound the same way.
    geometry.triangles.insert(geometry.triangles.end(),
                              {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
  }
  return geometry;
}

void SplineUtilities::GenerateGeometry(const std::vector<Vector3>& points, engine::Mesh& mesh,
                                       const Vector3& normalDirection, float width) {
  RibbonGeometry geometry = GenerateGeometry(points, normalDirection, width);
  mesh.Clear();
  mesh.SetVertices(std::move(geometry.vertices));
  mesh.SetTangents(std::move(geometry.tangents));
  mesh.SetUv(std::move(geometry.uv));
  mesh.SetTriangles(std::move(geometry.triangles));
  mesh.RecalculateNormals();
}

}  // namespace OVFramework::Utilities
