#include "engine/anim/BlendTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void Weights1D(const std::vector<BlendTreeChild>& children, float x, std::vector<float>& out) {
  // Nearest child at or below x and nearest above; children need not be sorted.
  int below = -1, above = -1;
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    const float t = children[static_cast<size_t>(i)].threshold;
    if (t <= x && (below < 0 || t > children[static_cast<size_t>(below)].threshold)) below = i;
    if (t > x && (above < 0 || t < children[static_cast<size_t>(above)].threshold)) above = i;
  }
  if (below < 0) {
    out[static_cast<size_t>(above)] = 1;
    return;
  }
  if (above < 0) {
    out[static_cast<size_t>(below)] = 1;
    return;
  }
  const float t0 = children[static_cast<size_t>(below)].threshold;
  const float t1 = children[static_cast<size_t>(above)].threshold;
  const float f = (x - t0) / (t1 - t0);
  out[static_cast<size_t>(below)] = 1 - f;
  out[static_cast<size_t>(above)] = f;
}

float SignedAngle(Vector2 a, Vector2 b) { return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y); }

// The point p against child i, measured along the band towards child j: 0 at i, 1 at j.
float BandProgress(Vector2 p, Vector2 pi, Vector2 pj, bool polar) {
  if (!polar) {
    const Vector2 ij = pj - pi;
    const float len2 = ij.x * ij.x + ij.y * ij.y;
    if (len2 <= 1e-12f) return 0;
    const Vector2 ip = p - pi;
    return (ip.x * ij.x + ip.y * ij.y) / len2;
  }
  // Polar bands: magnitude difference relative to the pair's mean length, angle scaled so a
  // direction change weighs as much as a speed change.
  constexpr float kAngleWeight = 2.0f;
  const float mi = pi.Magnitude(), mj = pj.Magnitude(), mp = p.Magnitude();
  const float mean = (mi + mj) * 0.5f;
  if (mean <= 1e-6f) return 0;
  // A centre child (length 0) has no direction: take the other child's, or the point's.
  const Vector2 di = mi > 1e-6f ? pi : (mj > 1e-6f ? pj : p);
  const Vector2 dj = mj > 1e-6f ? pj : di;
  const Vector2 dp = mp > 1e-6f ? p : di;
  const Vector2 vij{(mj - mi) / mean, SignedAngle(di, dj) * kAngleWeight};
  const Vector2 vip{(mp - mi) / mean, SignedAngle(di, dp) * kAngleWeight};
  const float len2 = vij.x * vij.x + vij.y * vij.y;
  if (len2 <= 1e-12f) return 0;
  return (vip.x * vij.x + vip.y * vij.y) / len2;
}

void Weights2D(const std::vector<BlendTreeChild>& children, Vector2 p, bool polar, std::vector<float>& out) {
  const size_t n = children.size();
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    float w = 1;
    for (size_t j = 0; j < n && w > 0; ++j) {
      if (i == j) continue;
      w = std::min(
          w, std::clamp(1 - BandProgress(p, children[i].position, children[j].position, polar), 0.0f, 1.0f));
    }
    out[i] = w;
    total += w;
  }
  if (total > 1e-6f) {
    for (auto& w : out) w /= total;
    return;
  }
  // Outside every band (can happen with polar bands far off): the nearest child takes it.
  size_t nearest = 0;
  float best = 1e30f;
  for (size_t i = 0; i < n; ++i) {
    const float d = (children[i].position - p).SqrMagnitude();
    if (d < best) best = d, nearest = i;
  }
  out[nearest] = 1;
}

}  // namespace

void BlendTree::Weights(float x, float y, std::vector<float>& out) const {
  out.assign(children.size(), 0.0f);
  if (children.empty()) return;
  if (children.size() == 1) {
    out[0] = 1;
    return;
  }
  if (type == BlendTreeType::Simple1D) {
    Weights1D(children, x, out);
  } else {
    Weights2D(children, Vector2{x, y}, type != BlendTreeType::FreeformCartesian2D, out);
  }
}

float BlendTree::Length(const std::vector<float>& weights) const {
  float length = 0, total = 0;
  for (size_t i = 0; i < children.size() && i < weights.size(); ++i) {
    const auto& c = children[i];
    if (!c.clip || weights[i] <= 0) continue;
    const float scale = std::abs(c.timeScale) > 1e-6f ? std::abs(c.timeScale) : 1.0f;
    length += weights[i] * c.clip->Length() / scale;
    total += weights[i];
  }
  return total > 0 && length > 0 ? length / total : 1.0f;
}

}  // namespace engine
