#pragma once
// A flat bounding volume hierarchy over axis-aligned boxes, for rays: built once over a set of
// boxes, refitted while they move, walked front to back. Each node holds the boxes of up to four
// children side by side, so one node is one vector test and the walk touches few cache lines
// (Bullet's broadphase tree chases a pointer per box).
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::physics_detail {

class BoxTree {
 public:
  struct Box {
    btVector3 lo, hi;
  };

  // Replaces the tree with one over `boxes`; walks report indices into it.
  void Build(const std::vector<Box>& boxes);
  // The same boxes with new extents: keeps the tree's shape.
  void Refit(const std::vector<Box>& boxes);
  void Clear();
  bool Empty() const { return nodes.empty(); }

  // Calls visit(index) for each box the ray enters at or before `limit`, nearest entry first. The
  // ray is `origin + t * direction`, t >= 0, given by the inverse of its direction per axis, which
  // must be finite (a zero component stands as a huge number). The visitor may lower `limit`.
  template <class Visit>
  void Walk(const btVector3& origin, const btVector3& inverse, const float& limit, Visit&& visit) const;

 private:
  static constexpr uint32_t kLeaf = 0x80000000u;  // child: kLeaf | first << 3 | count
  static constexpr int kStackSize = 256;          // Build keeps the depth well below a third of it

  struct alignas(16) Node {
    float lo[3][4];  // per axis, per child
    float hi[3][4];
    uint32_t child[4];   // a node index, or a leaf (kLeaf)
    uint32_t valid = 0;  // children in use, one bit each
  };
  struct Entry {
    uint32_t child;
    float t;
  };

  std::vector<Node> nodes;
  std::vector<uint32_t> order;  // box indices, leaf by leaf
};

template <class Visit>
void BoxTree::Walk(const btVector3& origin, const btVector3& inverse, const float& limit,
                   Visit&& visit) const {
  if (nodes.empty()) return;
#if defined(__SSE__)
  const __m128 ox = _mm_set1_ps(origin.x()), oy = _mm_set1_ps(origin.y()), oz = _mm_set1_ps(origin.z());
  const __m128 ix = _mm_set1_ps(inverse.x()), iy = _mm_set1_ps(inverse.y()), iz = _mm_set1_ps(inverse.z());
#endif
  Entry stack[kStackSize];
  int top = 0;
  stack[top++] = {0, 0.0f};
  while (top > 0) {
    Entry e = stack[--top];
    if (e.t > limit) continue;
    if (e.child & kLeaf) {
      uint32_t first = (e.child & ~kLeaf) >> 3, count = e.child & 7u;
      for (uint32_t i = first; i < first + count; ++i) visit(order[i]);
      continue;
    }
    const Node& n = nodes[e.child];
    alignas(16) float tmin[4];
    unsigned hit;
#if defined(__SSE__)
    __m128 x1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[0]), ox), ix);
    __m128 x2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[0]), ox), ix);
    __m128 y1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[1]), oy), iy);
    __m128 y2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[1]), oy), iy);
    __m128 z1 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.lo[2]), oz), iz);
    __m128 z2 = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(n.hi[2]), oz), iz);
    __m128 enter = _mm_max_ps(_mm_max_ps(_mm_min_ps(x1, x2), _mm_min_ps(y1, y2)),
                              _mm_max_ps(_mm_min_ps(z1, z2), _mm_setzero_ps()));
    __m128 leave = _mm_min_ps(_mm_min_ps(_mm_max_ps(x1, x2), _mm_max_ps(y1, y2)),
                              _mm_min_ps(_mm_max_ps(z1, z2), _mm_set1_ps(limit)));
    _mm_store_ps(tmin, enter);
    hit = static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(enter, leave))) & n.valid;
#else
    hit = 0;
    for (int k = 0; k < 4; ++k) {
      float lo = 0, hi = limit;
      for (int a = 0; a < 3; ++a) {
        float t1 = (n.lo[a][k] - origin[a]) * inverse[a], t2 = (n.hi[a][k] - origin[a]) * inverse[a];
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
      }
      tmin[k] = lo;
      if (lo <= hi) hit |= 1u << k;
    }
    hit &= n.valid;
#endif
    // Children go on the stack farthest first, so the nearest is walked next.
    const int base = top;
    for (; hit; hit &= hit - 1) {
      int k = __builtin_ctz(hit);
      Entry c{n.child[k], tmin[k]};
      int j = top++;
      for (; j > base && stack[j - 1].t < c.t; --j) stack[j] = stack[j - 1];
      stack[j] = c;
    }
  }
}

}  // namespace engine::physics_detail
