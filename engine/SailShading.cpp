#include "SailShading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>

#include "Sails.h"

// Why the shortcuts agree with the angle-sum test of tSail::ProjectedContains:
// - For a strictly convex outline and a point outside it, the corners seen from the point span
//   an angle E < pi and the angle sum is exactly 2E. The sum reaches the test's threshold
//   (2*pi - 1.1e-6) only when E is within 5.6e-7 of pi, i.e. when the point is within a relative
//   distance of about 3e-7 of the outline. Points farther than 1e-5 of the outline's size from
//   an edge line, or from the bounding box, are therefore outside.
// - For a point strictly inside a convex outline the sum is exactly 2*pi, which passes.
// - An outline whose corners share one u (no apparent wind, or a square sail seen from abeam) is
//   a vertical segment. From a point on its line every corner vector is vertical, the cosines are
//   exactly +1 or -1 and the sum is pi times the number of sign changes round the corners. From a
//   point off the line, when the corners' heights rise and fall once round the walk, the sum is
//   again 2E, so a point clearly off the line is outside.
// - Every other outline (folded or self-crossing projections) is walked from the point: the
//   angle sum is at least 2*pi times the absolute winding number, so a point the outline winds
//   round is inside, as long as the point is clearly off every edge (where the angle is near pi,
//   its side is unsure). Elsewhere an estimate of the angle sum within 0.01 of it decides,
//   unless it falls within 0.01 of the threshold.
// - Anything closer to an edge, non-finite corners and tiny or huge coordinates go to the
//   angle-sum test itself.

namespace {

enum class tVerdict { Outside, Inside, Unsure };

// The outline walked A, B, D, C with repeated corners dropped, as tSail::ProjectedContains walks it.
struct tOutline {
  std::array<double, 4> u{}, z{};
  std::array<double, 4> edgeSize{};  // L1 length of the edge from vertex k to k + 1
  int count = 0;
  double orientation = 0.0;  // +1 anticlockwise, -1 clockwise
  double umin = 0.0, umax = 0.0, zmin = 0.0, zmax = 0.0;
  bool convex = false;
  // A vertical segment: every corner at u = lineU, heights in walk order.
  bool vertical = false;
  bool unimodal = false;  // the heights rise and fall at most once round the walk
  double lineU = 0.0;
  bool finite = false;  // every corner
  std::array<double, 4> walkU{}, walkZ{};  // every corner in walk order, repeats kept
};

// Whether the cyclic sequence changes direction at most twice (one top, one bottom).
bool IsUnimodal(const std::array<double, 4>& z) {
  int previous = 0, changes = 0, first = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const double d = z[(k + 1) % 4] - z[k];
    const int direction = d > 0 ? 1 : (d < 0 ? -1 : 0);
    if (direction == 0) continue;
    if (first == 0) first = direction;
    if (previous != 0 && direction != previous) ++changes;
    previous = direction;
  }
  if (previous != 0 && first != previous) ++changes;
  return changes <= 2;
}

tOutline AnalyseOutline(const tSail& sail) {
  static constexpr std::size_t order[4] = {0, 1, 3, 2};
  tOutline o;
  o.vertical = true;
  o.lineU = sail.ProjectedCorners[0].u;
  for (std::size_t k = 0; k < 4; ++k) {
    const tProjectedPoint& corner = sail.ProjectedCorners[order[k]];
    o.walkU[k] = corner.u;
    o.walkZ[k] = corner.z;
    if (!std::isfinite(corner.u) || !std::isfinite(corner.z)) {
      o.vertical = false;
      return o;
    }
    if (static_cast<double>(corner.u) != o.lineU) o.vertical = false;
  }
  o.finite = true;
  if (o.vertical) {
    o.unimodal = IsUnimodal(o.walkZ);
    return o;
  }
  for (std::size_t k : order) {
    const double u = sail.ProjectedCorners[k].u, z = sail.ProjectedCorners[k].z;
    if (o.count > 0 && u == o.u[o.count - 1] && z == o.z[o.count - 1]) continue;
    o.u[o.count] = u;
    o.z[o.count] = z;
    ++o.count;
  }
  if (o.count > 1 && o.u[0] == o.u[o.count - 1] && o.z[0] == o.z[o.count - 1]) --o.count;
  if (o.count < 3) return o;

  for (int k = 0; k < o.count; ++k) {
    const int next = (k + 1) % o.count;
    o.edgeSize[k] = std::fabs(o.u[next] - o.u[k]) + std::fabs(o.z[next] - o.z[k]);
  }
  // Strictly convex: every corner turns the same way, by a margin well above rounding.
  for (int k = 0; k < o.count; ++k) {
    const int next = (k + 1) % o.count, after = (k + 2) % o.count;
    const double turn = (o.u[next] - o.u[k]) * (o.z[after] - o.z[next]) - (o.z[next] - o.z[k]) * (o.u[after] - o.u[next]);
    if (!(std::fabs(turn) > 1e-9 * o.edgeSize[k] * o.edgeSize[next])) return o;
    const double sign = turn > 0 ? 1.0 : -1.0;
    if (o.orientation != 0.0 && sign != o.orientation) return o;
    o.orientation = sign;
  }
  o.umin = *std::min_element(o.u.begin(), o.u.begin() + o.count);
  o.umax = *std::max_element(o.u.begin(), o.u.begin() + o.count);
  o.zmin = *std::min_element(o.z.begin(), o.z.begin() + o.count);
  o.zmax = *std::max_element(o.z.begin(), o.z.begin() + o.count);
  o.convex = true;
  return o;
}

tVerdict Classify(const tOutline& o, double u, double z) {
  double reach = 0.0;  // L1 distance to the farthest corner, a bound on every corner vector
  for (int k = 0; k < o.count; ++k) reach = std::max(reach, std::fabs(o.u[k] - u) + std::fabs(o.z[k] - z));
  bool inside = true;
  for (int k = 0; k < o.count; ++k) {
    const int next = (k + 1) % o.count;
    const double side = o.orientation * ((o.u[next] - o.u[k]) * (z - o.z[k]) - (o.z[next] - o.z[k]) * (u - o.u[k]));
    const double scale = o.edgeSize[k] * reach;
    if (-side > 1e-5 * scale) return tVerdict::Outside;
    if (!(side > 1e-9 * scale)) inside = false;
  }
  return inside ? tVerdict::Inside : tVerdict::Unsure;
}

tVerdict ClassifyOnSegment(const tOutline& o, double u, double z) {
  if (!std::isfinite(u) || !std::isfinite(z)) return tVerdict::Unsure;
  double reach = 0.0;
  for (double corner : o.walkZ) reach = std::max(reach, std::fabs(corner - z));
  if (u != o.lineU) {
    const bool clearlyOff = o.unimodal && std::fabs(u - o.lineU) > 1e-5 * reach;
    return clearlyOff ? tVerdict::Outside : tVerdict::Unsure;
  }
  int changes = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const double dz = o.walkZ[k] - z, next = o.walkZ[(k + 1) % 4] - z;
    if (dz == 0.0) return tVerdict::Inside;  // on a corner
    if (std::fabs(dz) < 1e-150) return tVerdict::Unsure;  // its square would underflow
    if ((dz > 0) != (next > 0)) ++changes;
  }
  return changes >= 2 ? tVerdict::Inside : tVerdict::Outside;
}

// A convex outline's edge lines as signed distances, positive outside, from a corner of the
// outline as origin so that rounding stays in proportion to the outline's size. A point more than
// `insideMargin` inside every line is inside; one more than `outsideMargin` outside any line is
// at least that far from the outline, so outside. Both margins lie far beyond the rounding of
// the distances and within the bounds above; points between go to Classify.
struct tEdgeLines {
  std::array<double, 4> nu{}, nz{}, offset{};
  double originU = 0.0, originZ = 0.0;
  double insideMargin = 0.0, outsideMargin = 0.0;
  bool usable = false;
};

tEdgeLines EdgeLinesOf(const tOutline& o) {
  tEdgeLines lines;
  if (!o.convex) return lines;
  const double size = (o.umax - o.umin) + (o.zmax - o.zmin);
  const double magnitude = std::max({std::fabs(o.umin), std::fabs(o.umax), std::fabs(o.zmin), std::fabs(o.zmax)});
  // Outlines tiny beside their distance from the origin lose too much to rounding.
  if (!(size > 1e-6 * magnitude) || !(size > 1e-100) || !(magnitude < 1e100)) return lines;
  lines.originU = o.u[0];
  lines.originZ = o.z[0];
  for (int k = 0; k < o.count; ++k) {
    const int next = (k + 1) % o.count;
    const double eu = o.u[next] - o.u[k], ez = o.z[next] - o.z[k];
    const double length = std::sqrt(eu * eu + ez * ez);
    if (!(length > 0.0)) return {};  // a corner repeated: Classify decides
    lines.nu[k] = o.orientation * ez / length;
    lines.nz[k] = -o.orientation * eu / length;
    lines.offset[k] = lines.nu[k] * (o.u[k] - lines.originU) + lines.nz[k] * (o.z[k] - lines.originZ);
  }
  // A triangle's first line again in the fourth place: the loops then always run over four.
  for (int k = o.count; k < 4; ++k) {
    lines.nu[k] = lines.nu[0];
    lines.nz[k] = lines.nz[0];
    lines.offset[k] = lines.offset[0];
  }
  lines.insideMargin = 1e-7 * size;
  lines.outsideMargin = 1e-4 * size;
  lines.usable = true;
  return lines;
}

// atan(a) for 0 <= a <= 1 within 0.00151 rad.
double ApproximateAtan(double a) { return 0.78539816 * a - a * (a - 1.0) * (0.2447 + 0.0663 * a); }

// The angle between two vectors of cross product `cross` and dot product `dot`, in 0..pi,
// within 0.00151 rad.
double ApproximateAngle(double cross, double dot) {
  constexpr double halfPi = 1.5707963267948966, pi = 3.141592653589793;
  const double s = std::fabs(cross), c = std::fabs(dot);
  double angle = s <= c ? ApproximateAtan(s / c) : halfPi - ApproximateAtan(c / s);
  if (dot < 0.0) angle = pi - angle;
  return angle;
}

tVerdict ClassifyWalk(const tOutline& o, double u, double z) {
  // The angle-sum test passes at a sum of 2*pi - 1.1e-6; its acos terms are within 1e-7 of the
  // true angles here, and the estimate within 4 * 0.00151 of the true sum.
  constexpr double threshold = 6.2831852 - 0.000001, twoPi = 6.283185307179586, estimateSlack = 0.01;
  std::array<double, 4> du, dz, size;
  for (std::size_t k = 0; k < 4; ++k) {
    du[k] = o.walkU[k] - u;
    dz[k] = o.walkZ[k] - z;
    size[k] = std::fabs(du[k]) + std::fabs(dz[k]);
    // On a corner, or so near or far that squares would underflow or overflow.
    if (!(size[k] > 1e-100 && size[k] < 1e100)) return tVerdict::Unsure;
  }
  double estimate = 0.0;
  int winding = 0;
  bool clearOfEdges = true;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t next = (k + 1) % 4;
    const double cross = du[k] * dz[next] - dz[k] * du[next];
    const double dot = du[k] * du[next] + dz[k] * dz[next];
    if (cross == 0.0 && dot == 0.0) return tVerdict::Unsure;
    estimate += ApproximateAngle(cross, dot);
    // Crossings of the ray from the point towards +u, upwards counted +1 and downwards -1.
    if (dz[k] <= 0.0) {
      if (dz[next] > 0.0 && cross > 0.0) ++winding;
    } else if (dz[next] <= 0.0 && cross < 0.0) {
      --winding;
    }
    if (dot < 0.0 && !(std::fabs(cross) > 1e-9 * size[k] * size[next])) clearOfEdges = false;
  }
  if (clearOfEdges && winding != 0) return tVerdict::Inside;
  if (estimate < threshold - estimateSlack) return tVerdict::Outside;
  if (estimate > twoPi + estimateSlack) return tVerdict::Inside;
  return tVerdict::Unsure;
}

}  // namespace

// Bit i set where low <= points[i] <= high. The points of a grid line are evenly spaced and
// ordered, so the set is one run of indices: its ends are computed, then checked against the
// points themselves.
template <std::size_t N>
std::uint32_t PointsWithin(const std::array<double, N>& points, double low, double high) {
  static_assert(N >= 2 && N <= 32);
  if (!(low <= high)) return 0;  // no point lies in an empty or undefined range
  const double front = points.front(), back = points.back();
  if (!std::isfinite(front) || !std::isfinite(back) || front == back) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < N; ++i)
      if (points[i] >= low && points[i] <= high) bits |= std::uint32_t{1} << i;
    return bits;
  }
  const double step = (back - front) / static_cast<double>(N - 1);
  // The first index from which `past` holds for every later point, found from an estimate.
  const auto boundary = [&](double estimate, auto past) {
    std::size_t i = static_cast<std::size_t>(std::clamp(estimate, 0.0, static_cast<double>(N)));
    while (i > 0 && past(points[i - 1])) --i;
    while (i < N && !past(points[i])) ++i;
    return i;
  };
  std::size_t first, last;  // the run is [first, last)
  if (step > 0.0) {
    first = boundary(std::ceil((low - front) / step), [&](double p) { return p >= low; });
    last = boundary(std::floor((high - front) / step) + 1.0, [&](double p) { return p > high; });
  } else {
    first = boundary(std::ceil((high - front) / step), [&](double p) { return p <= high; });
    last = boundary(std::floor((low - front) / step) + 1.0, [&](double p) { return p < low; });
  }
  if (first >= last) return 0;
  const auto below = [](std::size_t n) { return n >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1; };
  return below(last) & ~below(first);
}

namespace {

bool SameBits(const tShadingGrid& a, const tShadingGrid& b) {
  return std::memcmp(&a.U0, &b.U0, sizeof a.U0) == 0 && std::memcmp(&a.DU, &b.DU, sizeof a.DU) == 0 &&
         std::memcmp(&a.Bottom, &b.Bottom, sizeof a.Bottom) == 0 && std::memcmp(&a.DZ, &b.DZ, sizeof a.DZ) == 0;
}

bool SameBits(const std::array<tProjectedPoint, 4>& a, const std::array<tProjectedPoint, 4>& b) {
  for (std::size_t k = 0; k < 4; ++k)
    if (std::memcmp(&a[k].u, &b[k].u, sizeof a[k].u) != 0 || std::memcmp(&a[k].z, &b[k].z, sizeof a[k].z) != 0)
      return false;
  return true;
}

}  // namespace

void CountShadingHitsFast(const tShadingGrid& grid, const std::vector<tSail*>& windward, tShadingMemo* memo) {
  constexpr int N = ShadingGridSize;
  static_assert(N <= 32, "a column's points are bits of one word");
  std::array<double, N> us, zs;
  for (int i = 0; i < N; ++i) {
    us[i] = grid.PointU(i);
    zs[i] = grid.PointZ(i);
  }
  constexpr std::uint32_t everyRow = N == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << N) - 1;
  std::array<std::uint32_t, N> free;  // per column, bit j: point (i, j) not taken yet
  free.fill(everyRow);
  int remaining = N * N;

  // The leading sails whose outlines the memo's count saw as they are now.
  std::size_t first = 0;
  if (memo) {
    if (memo->Valid && SameBits(memo->Grid, grid)) {
      while (first < memo->Steps.size() && first < windward.size() &&
             SameBits(memo->Steps[first].Corners, windward[first]->ProjectedCorners)) {
        windward[first]->HitCount += memo->Steps[first].Hits;
        ++first;
      }
      if (first > 0) {
        free = memo->Steps[first - 1].FreeAfter;
        remaining = memo->Steps[first - 1].RemainingAfter;
      }
    }
    memo->Valid = true;
    memo->Grid = grid;
    memo->Steps.resize(first);
  }

  for (std::size_t position = first; position < windward.size(); ++position) {
    tSail* sail = windward[position];
    if (remaining == 0) break;
    const int hitsBefore = sail->HitCount;
    const tOutline outline = AnalyseOutline(*sail);
    // The columns and rows that can hold a point of the outline.
    std::uint32_t nearU = 0, nearZ = 0;  // bit i: column or row i
    const auto nearBox = [&](double umin, double umax, double zmin, double zmax, double margin) {
      nearU = PointsWithin(us, umin - margin, umax + margin);
      nearZ = PointsWithin(zs, zmin - margin, zmax + margin);
    };
    if (outline.convex) {
      // Beyond this margin round the bounding box no point can pass the angle-sum test.
      nearBox(outline.umin, outline.umax, outline.zmin, outline.zmax,
              1e-4 * ((outline.umax - outline.umin) + (outline.zmax - outline.zmin)));
    } else if (outline.finite && !outline.vertical) {
      // From a point farther than the box's own size beyond it, every corner lies within 60
      // degrees of one direction; the angle sum, at most twice each rise of the corners' bearing
      // round the walk and so at most 4 * 60 degrees, stays short of the test's 2*pi.
      const auto [umin, umax] = std::minmax_element(outline.walkU.begin(), outline.walkU.end());
      const auto [zmin, zmax] = std::minmax_element(outline.walkZ.begin(), outline.walkZ.end());
      nearBox(*umin, *umax, *zmin, *zmax, (*umax - *umin) + (*zmax - *zmin));
    } else {
      nearU = nearZ = everyRow;
    }
    const tEdgeLines lines = EdgeLinesOf(outline);
    for (std::uint32_t columns = nearU; columns != 0; columns &= columns - 1) {
      const int i = std::countr_zero(columns);
      std::array<double, 4> columnDistance{};  // of the column's foot, z at the origin
      for (int k = 0; k < 4; ++k) columnDistance[k] = lines.nu[k] * (us[i] - lines.originU) - lines.offset[k];
      for (std::uint32_t open = nearZ & free[i]; open != 0; open &= open - 1) {
        const int j = std::countr_zero(open);
        tVerdict verdict = tVerdict::Unsure;
        if (lines.usable) {
          const double z = zs[j] - lines.originZ;
          const double farthest = std::max(std::max(columnDistance[0] + lines.nz[0] * z, columnDistance[1] + lines.nz[1] * z),
                                           std::max(columnDistance[2] + lines.nz[2] * z, columnDistance[3] + lines.nz[3] * z));
          if (farthest < -lines.insideMargin) verdict = tVerdict::Inside;
          else if (farthest > lines.outsideMargin) verdict = tVerdict::Outside;
        }
        if (verdict == tVerdict::Unsure)
          verdict = outline.convex     ? Classify(outline, us[i], zs[j])
                    : outline.vertical ? ClassifyOnSegment(outline, us[i], zs[j])
                    : outline.finite   ? ClassifyWalk(outline, us[i], zs[j])
                                       : tVerdict::Unsure;
        const bool contains =
            verdict == tVerdict::Inside || (verdict == tVerdict::Unsure && sail->ProjectedContains(us[i], zs[j]));
        if (contains) {
          free[i] &= ~(std::uint32_t{1} << j);
          ++sail->HitCount;
          --remaining;
        }
      }
    }
    if (memo) memo->Steps.push_back({sail->ProjectedCorners, sail->HitCount - hitsBefore, remaining, free});
  }
}
