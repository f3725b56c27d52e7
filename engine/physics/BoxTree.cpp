/*
 * Turns a set of boxes into a flat tree in two stages: a binary tree is split recursively by
 * surface area, then collapsed into nodes of up to four children. Both stages share `order`, a
 * permutation of box indices that Split rearranges until each leaf owns one contiguous run. Refit
 * keeps that permutation and the links and recomputes only bounds, so it needs the same boxes in
 * the same order as the last Build.
 */
#include "engine/physics/BoxTree.h"

#include <numeric>

namespace engine::physics_detail {
namespace {

constexpr int kBins = 12;
// Must stay at 7 or less: a leaf's count is packed into three bits of its child entry.
constexpr uint32_t kMaxLeaf = 4;
constexpr int kAreaDepth = 40;      // deeper than this, split at the median (bounds the walk's stack)
constexpr float kNodeCost = 0.25f;  // a box test against a shape test

// Starts inverted, so the first Add sets both corners and an untouched Bounds has area 0. Area is
// half the surface, enough for ratios: a 1 x 2 x 3 box gives 2 + 6 + 3 = 11.
struct Bounds {
  btVector3 lo{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  btVector3 hi{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  void Add(const btVector3& l, const btVector3& h) {
    lo.setMin(l);
    hi.setMax(h);
  }
  float Area() const {
    if (hi.x() < lo.x()) return 0;
    btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
  }
};

// The binary tree Build makes first; its nodes are then gathered four by four.
struct Binary {
  struct Node {
    Bounds bounds;
    uint32_t first = 0;  // leaf: first entry of `order`; inner: left child (the right one follows)
    uint32_t count = 0;  // leaf: number of boxes; inner: 0
  };
  const std::vector<BoxTree::Box>& boxes;
  std::vector<uint32_t>& order;
  std::vector<btVector3> centres;
  std::vector<Node> nodes;

  void Split(uint32_t node, uint32_t begin, uint32_t end, int depth) {
    Bounds all, mid;
    for (uint32_t i = begin; i < end; ++i) {
      all.Add(boxes[order[i]].lo, boxes[order[i]].hi);
      mid.Add(centres[order[i]], centres[order[i]]);
    }
    nodes[node].bounds = all;
    uint32_t count = end - begin;
    auto leaf = [&] {
      nodes[node].first = begin;
      nodes[node].count = count;
    };
    if (count <= 1) return leaf();
    btVector3 extent = mid.hi - mid.lo;
    uint32_t cut = begin;
    // A split has to beat testing all the boxes directly, at a cost of one per box.
    if (depth < kAreaDepth) {
      // Binned surface area heuristic over the three axes.
      float bestCost = static_cast<float>(count);  // as a leaf
      float parentArea = std::max(all.Area(), 1e-12f);
      int axis = -1, bestBin = -1;
      for (int k = 0; k < 3; ++k) {
        // Skips an axis on which the centres coincide, since the scale below divides by this
        // extent.
        if (!(extent[k] > 1e-9f)) continue;
        Bounds bins[kBins];
        uint32_t counts[kBins] = {};
        float scale = kBins / extent[k];
        for (uint32_t i = begin; i < end; ++i) {
          // The farthest centre computes to exactly kBins, 12, so it is clamped into the last bin,
          // 11.
          int b = std::min(kBins - 1, static_cast<int>((centres[order[i]][k] - mid.lo[k]) * scale));
          bins[b].Add(boxes[order[i]].lo, boxes[order[i]].hi);
          ++counts[b];
        }
        float rightArea[kBins];
        uint32_t rightCount[kBins];
        Bounds right;
        uint32_t rc = 0;
        // Sweeps from the right first, so the loop after it can price each cut in one pass from
        // the left.
        for (int b = kBins - 1; b > 0; --b) {
          right.Add(bins[b].lo, bins[b].hi);
          rc += counts[b];
          rightArea[b] = right.Area();
          rightCount[b] = rc;
        }
        Bounds left;
        uint32_t lc = 0;
        for (int b = 0; b < kBins - 1; ++b) {
          left.Add(bins[b].lo, bins[b].hi);
          lc += counts[b];
          if (lc == 0 || rightCount[b + 1] == 0) continue;
          // With a parent area of 10 and two boxes of joint area 3 on each side, the cost is 0.25
          // + (6 + 6) / 10 = 1.45, which beats 4 for a leaf of four.
          float cost = kNodeCost + (left.Area() * static_cast<float>(lc) +
                                    rightArea[b + 1] * static_cast<float>(rightCount[b + 1])) /
                                       parentArea;
          if (cost < bestCost) {
            bestCost = cost;
            axis = k;
            bestBin = b;
          }
        }
      }
      // A larger set without a paying split falls through to the median cut, because it would not
      // fit in a leaf.
      if (axis < 0 && count <= kMaxLeaf) return leaf();
      if (axis >= 0) {
        float scale = kBins / extent[axis];
        // The bin formula must match the one used for counting; otherwise the two sides would
        // differ from those that were priced.
        auto it = std::partition(order.begin() + begin, order.begin() + end, [&](uint32_t index) {
          return std::min(kBins - 1, static_cast<int>((centres[index][axis] - mid.lo[axis]) * scale)) <=
                 bestBin;
        });
        cut = static_cast<uint32_t>(it - order.begin());
      }
    }
    if (cut == begin || cut == end) {
      // No split pays by area: halve along the widest spread of centres.
      int axis = extent.maxAxis();
      // With at least two entries both halves are non-empty, so recursion ends even when all
      // centres are equal: 5 entries from 10 cut at 12, giving 2 and 3.
      cut = begin + count / 2;
      std::nth_element(order.begin() + begin, order.begin() + cut, order.begin() + end,
                       [&](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    }
    // Both children are added before either is split, which keeps the right one at left + 1.
    auto left = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    nodes.emplace_back();
    nodes[node].first = left;
    nodes[node].count = 0;
    Split(left, begin, cut, depth + 1);
    Split(left + 1, cut, end, depth + 1);
  }
};

void SetLane(float (&lo)[3][4], float (&hi)[3][4], int lane, const Bounds& b) {
  for (int a = 0; a < 3; ++a) {
    lo[a][lane] = b.lo[a];
    hi[a][lane] = b.hi[a];
  }
}

}  // namespace

void BoxTree::Clear() {
  nodes.clear();
  order.clear();
}

void BoxTree::Build(const std::vector<Box>& boxes) {
  Clear();
  if (boxes.empty()) return;
  order.resize(boxes.size());
  std::iota(order.begin(), order.end(), 0u);
  Binary binary{boxes, order, {}, {}};
  binary.centres.resize(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) binary.centres[i] = (boxes[i].lo + boxes[i].hi) * 0.5f;
  // A binary tree with n leaves has 2n - 1 nodes, so this covers the worst case of one box per
  // leaf.
  binary.nodes.reserve(2 * boxes.size());
  binary.nodes.emplace_back();
  binary.Split(0, 0, static_cast<uint32_t>(boxes.size()), 0);

  // Each node takes the binary node's children, then opens its largest inner child until it has four.
  // Children land after their parent, which Refit relies on.
  nodes.reserve(boxes.size());
  auto gather = [&](auto& self, uint32_t from) -> uint32_t {
    uint32_t kids[4];
    int count = 0;
    if (binary.nodes[from].count) {
      kids[count++] = from;  // a lone leaf at the root
    } else {
      kids[count++] = binary.nodes[from].first;
      kids[count++] = binary.nodes[from].first + 1;
    }
    while (count < 4) {
      int open = -1;
      float area = -1;
      for (int k = 0; k < count; ++k) {
        const Binary::Node& b = binary.nodes[kids[k]];
        if (!b.count && b.bounds.Area() > area) {
          area = b.bounds.Area();
          open = k;
        }
      }
      if (open < 0) break;
      uint32_t inner = kids[open];
      // The opened child's slot takes its left child and a new slot its right, so each round adds
      // exactly one.
      kids[open] = binary.nodes[inner].first;
      kids[count++] = binary.nodes[inner].first + 1;
    }
    auto index = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    Node& n = nodes[index];
    // Unused lanes get inverted bounds, which a slab test can take for a huge box; the valid mask
    // is what excludes them.
    for (int k = 0; k < 4; ++k) SetLane(n.lo, n.hi, k, k < count ? binary.nodes[kids[k]].bounds : Bounds{});
    n.valid = (1u << count) - 1;
    for (int k = 0; k < count; ++k) {
      const Binary::Node& b = binary.nodes[kids[k]];
      // A leaf starting at 5 with 3 boxes packs as 5 << 3 | 3 = 43 plus the kLeaf bit. Inner
      // children hold 0 until the recursion below returns their index.
      nodes[index].child[k] = b.count ? kLeaf | b.first << 3 | b.count : 0;
    }
    for (int k = 0; k < count; ++k)
      if (!binary.nodes[kids[k]].count) {
        uint32_t child = self(self, kids[k]);
        nodes[index].child[k] = child;
      }
    return index;
  };
  gather(gather, 0);
}

void BoxTree::Refit(const std::vector<Box>& boxes) {
  // Children come after their parent: a backward pass sees them first.
  for (size_t i = nodes.size(); i-- > 0;) {
    Node& n = nodes[i];
    for (int k = 0; k < 4; ++k) {
      if (!(n.valid & (1u << k))) continue;
      Bounds b;
      if (n.child[k] & kLeaf) {
        uint32_t first = (n.child[k] & ~kLeaf) >> 3, count = n.child[k] & 7u;
        for (uint32_t j = first; j < first + count; ++j) b.Add(boxes[order[j]].lo, boxes[order[j]].hi);
      } else {
        // The union of the child's valid lanes is its whole extent, already refitted by this pass.
        const Node& c = nodes[n.child[k]];
        for (int m = 0; m < 4; ++m)
          if (c.valid & (1u << m))
            b.Add({c.lo[0][m], c.lo[1][m], c.lo[2][m]}, {c.hi[0][m], c.hi[1][m], c.hi[2][m]});
      }
      SetLane(n.lo, n.hi, k, b);
    }
  }
}

}  // namespace engine::physics_detail
