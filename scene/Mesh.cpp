/*
 * Shapes are turned into vertex and index arrays on the CPU. Spheres, cylinders and cones become a
 * list of rings from top to bottom, which AddLathe joins into bands, and AddDisc then closes the
 * ends with vertices of its own. Polygons are projected onto their plane and cut into triangles
 * one corner at a time, while grids, polylines and points are written out directly as coloured
 * vertices. AddLathe and AddDisc append to the mesh they are given, so indices must start from the
 * number of vertices already there.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One ring of a surface of revolution, listed from top to bottom.
struct tRing {
  float Y = 0.0f;
  float Radius = 0.0f;
  float NormalRadial = 0.0f;  // outward part of the normal
  float NormalY = 0.0f;       // vertical part of the normal
};

// sin and cos of slice i of `slices`; the seam column repeats the first one bit for bit.
void SliceAngle(int i, int slices, float& s, float& c) {
  // The modulo sends the last column back to angle 0; sin(2 pi) in floating point is not exactly 0
  // and would leave a hairline gap at the seam. Slice 0 points along +z and, with 4 slices, slice
  // 1 along +x.
  const double theta = 2.0 * std::numbers::pi * (i % slices) / slices;
  s = static_cast<float>(std::sin(theta));
  c = static_cast<float>(std::cos(theta));
}

// Adds slices + 1 vertices per ring, the triangles of each band between two rings (none where a
// ring has shrunk to a point) and the facet edges: the rings and one line per slice.
void AddLathe(tMesh& mesh, const std::vector<tRing>& rings, int slices) {
  const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
  const auto columns = static_cast<std::uint32_t>(slices + 1);
  for (const tRing& ring : rings) {
    for (int i = 0; i <= slices; ++i) {
      float s, c;
      SliceAngle(i, slices, s, c);
      // Rings may carry normals of any length, since they are scaled to unit length here. At a
      // point ring each column still gets its own slanted normal.
      const QVector3D normal =
          QVector3D(ring.NormalRadial * s, ring.NormalY, ring.NormalRadial * c).normalized();
      mesh.Vertices.push_back({{ring.Radius * s, ring.Y, ring.Radius * c}, normal});
    }
  }
  // With 4 slices a ring has 5 columns, so ring 1, slice 2 is vertex first + 7.
  const auto index = [&](size_t ring, int slice) {
    return first + static_cast<std::uint32_t>(ring) * columns + static_cast<std::uint32_t>(slice);
  };
  for (size_t j = 0; j + 1 < rings.size(); ++j) {
    // The exact comparison works because the callers store a true 0 for a pole or an apex, not a
    // computed value close to it.
    const bool upperPoint = rings[j].Radius == 0.0f;
    const bool lowerPoint = rings[j + 1].Radius == 0.0f;
    if (upperPoint && lowerPoint) continue;
    for (int i = 0; i < slices; ++i) {
      // Seen from outside, a is top left, b bottom left, c bottom right and d top right, which
      // makes a, b, c and a, c, d counter-clockwise. At a lower point b and c coincide, at an
      // upper point a and d do, so the triangle using both is left out.
      const std::uint32_t a = index(j, i), b = index(j + 1, i), c = index(j + 1, i + 1),
                          d = index(j, i + 1);
      if (!lowerPoint) mesh.Triangles.insert(mesh.Triangles.end(), {a, b, c});
      if (!upperPoint) mesh.Triangles.insert(mesh.Triangles.end(), {a, c, d});
      mesh.Edges.insert(mesh.Edges.end(), {a, b});
    }
  }
  for (size_t j = 0; j < rings.size(); ++j) {
    if (rings[j].Radius == 0.0f) continue;
    for (int i = 0; i < slices; ++i) mesh.Edges.insert(mesh.Edges.end(), {index(j, i), index(j, i + 1)});
  }
}

// A flat disc at height y facing up (+y) or down, as a fan around its centre.
void AddDisc(tMesh& mesh, float y, float radius, int slices, bool facingUp) {
  // The disc repeats the rim positions instead of sharing the side's vertices, because its normal
  // differs and the edge must stay sharp in the lighting.
  const QVector3D normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
  const auto centre = static_cast<std::uint32_t>(mesh.Vertices.size());
  mesh.Vertices.push_back({{0.0f, y, 0.0f}, normal});
  for (int i = 0; i <= slices; ++i) {
    float s, c;
    SliceAngle(i, slices, s, c);
    mesh.Vertices.push_back({{radius * s, y, radius * c}, normal});
  }
  for (int i = 0; i < slices; ++i) {
    const std::uint32_t rim = centre + 1 + static_cast<std::uint32_t>(i);
    // From +z towards +x is counter-clockwise seen from above, so a disc facing down needs the rim
    // order reversed.
    if (facingUp) {
      mesh.Triangles.insert(mesh.Triangles.end(), {centre, rim, rim + 1});
    } else {
      mesh.Triangles.insert(mesh.Triangles.end(), {centre, rim + 1, rim});
    }
    mesh.Edges.insert(mesh.Edges.end(), {centre, rim, rim, rim + 1});
  }
}

// Signed area of the parallelogram spanned by a and b: positive when b lies to the left of a.
double Cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

// --- Surfaces

tMesh GenerateSphere(const tSphereShape& shape) {
  const int slices = std::max(shape.Slices, 3);
  const int stacks = std::max(shape.Stacks, 1);
  float top = std::clamp(shape.TopDeg, -90.0f, 90.0f);
  float bottom = std::clamp(shape.BottomDeg, -90.0f, 90.0f);
  // Rings must run from top to bottom or the triangles would face inwards. After the swap TopCap
  // belongs to the higher latitude, whichever field held it.
  if (top < bottom) std::swap(top, bottom);

  std::vector<tRing> rings;
  rings.reserve(static_cast<size_t>(stacks) + 1);
  for (int j = 0; j <= stacks; ++j) {
    const double latitude = top + (bottom - top) * j / stacks;  // deg
    // The cosine of 90 degrees comes out as a tiny non-zero number, which AddLathe would not
    // recognise as a point, so poles get exact values.
    const bool pole = std::fabs(latitude) == 90.0;
    const float cosine = pole ? 0.0f : static_cast<float>(std::cos(qDegreesToRadians(latitude)));
    const float sine = pole ? (latitude > 0 ? 1.0f : -1.0f)
                            : static_cast<float>(std::sin(qDegreesToRadians(latitude)));
    rings.push_back({shape.Radius * sine, shape.Radius * cosine, cosine, sine});
  }
  tMesh mesh;
  AddLathe(mesh, rings, slices);
  // A cut at the pole has radius 0 and nothing to close.
  if (shape.TopCap && top < 90.0f) AddDisc(mesh, rings.front().Y, rings.front().Radius, slices, true);
  if (shape.BottomCap && bottom > -90.0f) {
    AddDisc(mesh, rings.back().Y, rings.back().Radius, slices, false);
  }
  return mesh;
}

tMesh GenerateCylinder(const tCylinderShape& shape) {
  const int slices = std::max(shape.Slices, 3);
  const int stacks = std::max(shape.Stacks, 1);
  const float bottomY =
      shape.Alignment == tCylinderAlignment::Bottom ? 0.0f : -shape.Height / 2.0f;
  const float topY = bottomY + shape.Height;
  tMesh mesh;
  if (shape.Sides) {
    // The side's normal leans up by the radius lost over the height.
    float radial = shape.Height;
    // A cone of radius 1 and height 1 gives (1, 1), a normal tilted up by 45 degrees; equal radii
    // give a horizontal one.
    float vertical = shape.BottomRadius - shape.TopRadius;
    // With no height and equal radii the direction would be the zero vector, which cannot be
    // normalised, so it falls back to pointing straight out.
    if (radial == 0.0f && vertical == 0.0f) radial = 1.0f;
    std::vector<tRing> rings;
    rings.reserve(static_cast<size_t>(stacks) + 1);
    for (int j = 0; j <= stacks; ++j) {
      const float f = static_cast<float>(j) / static_cast<float>(stacks);
      // The first and last rings take the given values instead of interpolated ones, so they meet
      // the cap rims exactly and a radius of 0 stays exactly 0.
      const float y = j == stacks ? bottomY : topY - shape.Height * f;
      const float radius = j == 0 ? shape.TopRadius
                                  : (j == stacks ? shape.BottomRadius
                                                 : shape.TopRadius +
                                                       (shape.BottomRadius - shape.TopRadius) * f);
      rings.push_back({y, radius, radial, vertical});
    }
    AddLathe(mesh, rings, slices);
  }
  if (shape.TopCap && shape.TopRadius > 0.0f) AddDisc(mesh, topY, shape.TopRadius, slices, true);
  if (shape.BottomCap && shape.BottomRadius > 0.0f) {
    AddDisc(mesh, bottomY, shape.BottomRadius, slices, false);
  }
  return mesh;
}

// The top radius of 0 makes the uppermost band a fan of single triangles: 8 slices and 1 stack
// give 8 side triangles, plus 8 for the base if it is wanted.
tMesh GenerateUnitCone(int slices, int stacks, bool bottomCap) {
  tCylinderShape shape;
  shape.BottomRadius = 1.0f;
  shape.TopRadius = 0.0f;
  shape.Height = 1.0f;
  shape.Slices = slices;
  shape.Stacks = stacks;
  shape.TopCap = false;
  shape.BottomCap = bottomCap;
  return GenerateCylinder(shape);
}

// --- Polygons

QVector3D PolygonNormal(const std::vector<QVector3D>& nodes) {
  // Each edge adds its share, the last node joining back to the first, and the length of the sum
  // is twice the area: a unit square in the xy plane run counter-clockwise gives (0, 0, 2). An
  // empty list gives zero.
  double nx = 0, ny = 0, nz = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const QVector3D& a = nodes[i];
    const QVector3D& b = nodes[(i + 1) % nodes.size()];
    nx += (double(a.y()) - b.y()) * (double(a.z()) + b.z());
    ny += (double(a.z()) - b.z()) * (double(a.x()) + b.x());
    nz += (double(a.x()) - b.x()) * (double(a.y()) + b.y());
  }
  return {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
}

std::vector<std::uint32_t> TriangulatePolygon(const std::vector<QVector3D>& nodes) {
  std::vector<std::uint32_t> triangles;
  const size_t n = nodes.size();
  if (n < 3) return triangles;

  // Tolerances scale with the polygon's size.
  QVector3D low = nodes[0], high = nodes[0];
  for (const QVector3D& p : nodes) {
    low = QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
    high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
  }
  const double extent = (high - low).length();
  // The values compared with it are doubled areas, so it grows with the square of the extent: a
  // bounding diagonal of 10 gives 1e-7.
  const double areaTolerance = 1e-9 * extent * extent;
  const QVector3D normal = PolygonNormal(nodes);
  if (extent == 0.0 || normal.length() <= areaTolerance) return triangles;

  // Plane coordinates in which the polygon runs counter-clockwise.
  const QVector3D axisW = normal.normalized();
  const QVector3D axisU = AnyPerpendicular(axisW);
  const QVector3D axisV = QVector3D::crossProduct(axisW, axisU);
  std::vector<double> u(n), v(n);
  for (size_t i = 0; i < n; ++i) {
    u[i] = QVector3D::dotProduct(nodes[i], axisU);
    v[i] = QVector3D::dotProduct(nodes[i], axisV);
  }
  // Twice the signed area of triangle a, b, c: positive where the outline turns left at b
  // (convex), negative where it turns right (reflex), near 0 where it runs straight on or doubles
  // back.
  const auto corner = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return Cross2(u[b] - u[a], v[b] - v[a], u[c] - u[b], v[c] - v[b]);
  };
  const auto samePoint = [&](std::uint32_t a, std::uint32_t b) {
    return u[a] == u[b] && v[a] == v[b];
  };
  // Inside or on the border of the counter-clockwise triangle a, b, c.
  const auto inTriangle = [&](std::uint32_t p, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The small negative limit counts a node lying on the border as inside, so an ear is refused
    // when another node touches its edge.
    return Cross2(u[b] - u[a], v[b] - v[a], u[p] - u[a], v[p] - v[a]) >= -areaTolerance &&
           Cross2(u[c] - u[b], v[c] - v[b], u[p] - u[b], v[p] - v[b]) >= -areaTolerance &&
           Cross2(u[a] - u[c], v[a] - v[c], u[p] - u[c], v[p] - v[c]) >= -areaTolerance;
  };

  std::vector<std::uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
  // Repeated nodes and nodes on a straight edge add nothing but slivers.
  for (bool dropped = true; dropped && ring.size() > 3;) {
    dropped = false;
    // Removing a node changes the corners of both neighbours, so the scan starts again after each
    // removal. It stops at three nodes.
    for (size_t k = 0; k < ring.size(); ++k) {
      const size_t m = ring.size();
      if (std::fabs(corner(ring[(k + m - 1) % m], ring[k], ring[(k + 1) % m])) <= areaTolerance) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        dropped = true;
        break;
      }
    }
  }
  triangles.reserve(3 * (n - 2));
  // Each pass removes exactly one node, which guarantees an end. Six nodes take three passes and,
  // with the closing triangle, give at most four triangles.
  while (ring.size() > 3) {
    const size_t m = ring.size();
    // The value m means that no corner has been chosen yet.
    size_t cut = m;
    bool addTriangle = true;
    size_t mostConvex = 0;
    double mostConvexValue = -1e300;
    for (size_t k = 0; k < m && cut == m; ++k) {
      const std::uint32_t a = ring[(k + m - 1) % m], b = ring[k], c = ring[(k + 1) % m];
      const double turn = corner(a, b, c);
      if (turn > mostConvexValue) {
        mostConvexValue = turn;
        mostConvex = k;
      }
      if (std::fabs(turn) <= areaTolerance) {
        cut = k;  // a straight or folded-back corner adds no area: drop it
        addTriangle = false;
      } else if (turn > 0.0) {
        bool ear = true;
        for (const std::uint32_t p : ring) {
          // An outline may pass through the same point twice under different indices; such a twin
          // of an ear's own corner must not block the ear.
          if (p == a || p == b || p == c || samePoint(p, a) || samePoint(p, b) || samePoint(p, c)) {
            continue;
          }
          if (inTriangle(p, a, b, c)) {
            ear = false;
            break;
          }
        }
        if (ear) cut = k;
      }
    }
    // Taking the most convex corner keeps the loop moving. The scan has then visited the whole
    // ring, so the maximum covers every corner.
    if (cut == m) cut = mostConvex;  // no proper ear: the outline crosses itself
    if (addTriangle) {
      triangles.insert(triangles.end(), {ring[(cut + m - 1) % m], ring[cut], ring[(cut + 1) % m]});
    }
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  // The cuts may leave three nodes on one line, which add no triangle.
  if (std::fabs(corner(ring[0], ring[1], ring[2])) > areaTolerance) {
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
  }
  return triangles;
}

tMesh GeneratePolygon(const std::vector<QVector3D>& nodes) {
  tMesh mesh;
  const QVector3D normal = PolygonNormal(nodes);
  // A polygon without area still gets a usable unit normal, +z, for its vertices.
  const QVector3D unit = normal.isNull() ? QVector3D(0.0f, 0.0f, 1.0f) : normal.normalized();
  mesh.Vertices.reserve(nodes.size());
  for (const QVector3D& node : nodes) mesh.Vertices.push_back({node, unit});
  // Vertex i is node i, so the node indices returned here serve as vertex indices unchanged.
  mesh.Triangles = TriangulatePolygon(nodes);
  if (nodes.size() >= 2) {
    // The outline uses the full node list, including nodes the triangulation dropped, and closes
    // back to node 0.
    for (size_t i = 0; i < nodes.size(); ++i) {
      mesh.Edges.push_back(static_cast<std::uint32_t>(i));
      mesh.Edges.push_back(static_cast<std::uint32_t>((i + 1) % nodes.size()));
    }
  }
  return mesh;
}

// --- Lines and points

int tGridSampling::Count() const {
  if (Max < Min) return 0;
  if (Step <= 0.0f) return 1;
  // The small addition makes up for rounding. From -1 to 1 in steps of 0.1 the quotient is just
  // under 20, because 0.1f is slightly more than 0.1; floor alone would give 19 and lose the last
  // sample, whereas this gives 21.
  return static_cast<int>(std::floor((double(Max) - Min) / Step + 1e-4)) + 1;
}

std::vector<tColoredVertex> GenerateGridLines(const tGridSampling& x, const tGridSampling& z,
                                              const tColor& colour) {
  std::vector<tColoredVertex> lines;
  const int xCount = x.Count(), zCount = z.Count();
  lines.reserve(2 * static_cast<size_t>(xCount + zCount));
  // An empty x range has no extent to draw along, even when z has samples; the same holds the
  // other way round below. Two axes of 21 samples give 42 lines, or 84 vertices.
  if (xCount > 0) {
    for (int k = 0; k < zCount; ++k) {
      lines.push_back({{x.Min, 0.0f, z.Value(k)}, colour});
      lines.push_back({{x.Max, 0.0f, z.Value(k)}, colour});
    }
  }
  if (zCount > 0) {
    for (int k = 0; k < xCount; ++k) {
      lines.push_back({{x.Value(k), 0.0f, z.Min}, colour});
      lines.push_back({{x.Value(k), 0.0f, z.Max}, colour});
    }
  }
  return lines;
}

std::vector<tColoredVertex> GeneratePolyline(const std::vector<QVector3D>& nodes,
                                             const tColor& colour, tNodeMarker marker,
                                             float markerSize) {
  std::vector<tColoredVertex> lines;
  const bool markers = marker == tNodeMarker::Axes && markerSize > 0.0f;
  // Three nodes with markers need 4 vertices for the two segments and 18 for the markers. The
  // reserve rounds the segments up to 6, which also avoids subtracting from a size of 0.
  lines.reserve(2 * nodes.size() + (markers ? 6 * nodes.size() : 0));
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    lines.push_back({nodes[i], colour});
    lines.push_back({nodes[i + 1], colour});
  }
  if (markers) {
    const float h = markerSize / 2.0f;
    const tColor red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    for (const QVector3D& p : nodes) {
      lines.push_back({p - QVector3D(h, 0, 0), red});
      lines.push_back({p + QVector3D(h, 0, 0), red});
      lines.push_back({p - QVector3D(0, h, 0), green});
      lines.push_back({p + QVector3D(0, h, 0), green});
      lines.push_back({p - QVector3D(0, 0, h), blue});
      lines.push_back({p + QVector3D(0, 0, h), blue});
    }
  }
  return lines;
}

std::vector<tColoredVertex> GeneratePoints(const std::vector<QVector3D>& positions,
                                           const std::vector<tColor>& colours) {
  std::vector<tColoredVertex> points;
  points.reserve(positions.size());
  const tColor white{1, 1, 1, 1};
  for (size_t i = 0; i < positions.size(); ++i) {
    // The empty list is tested first because back() needs at least one element. Two colours over
    // four points give first, second, second, second.
    const tColor& colour =
        colours.empty() ? white : (i < colours.size() ? colours[i] : colours.back());
    points.push_back({positions[i], colour});
  }
  return points;
}
