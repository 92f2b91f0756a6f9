// Geometry generators: closed and correctly wound surfaces with the sizes asked for, the
// triangulation of non-convex and degenerate polygons, the grid, polylines and points.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Mesh.h"
#include "SceneTestUtil.h"

namespace {

using std::numbers::pi;

// Takes a triangle number, not an index position. The result is twice the triangle's area long and
// points to the side from which its corners run counter-clockwise.
QVector3D TriangleCross(const tMesh& mesh, size_t t) {
  const QVector3D& a = mesh.Vertices[mesh.Triangles[3 * t]].Position;
  const QVector3D& b = mesh.Vertices[mesh.Triangles[3 * t + 1]].Position;
  const QVector3D& c = mesh.Vertices[mesh.Triangles[3 * t + 2]].Position;
  return QVector3D::crossProduct(b - a, c - a);
}

// Sum of the triangles' area vectors: zero for a closed surface, minus the missing face's
// area vector for a surface with one face left out.
QVector3D VectorArea(const tMesh& mesh) {
  QVector3D sum;
  // Halving turns the cross product's parallelogram area into the triangle's area. Opposite faces
  // cancel in the sum, so a hole shows up as a remainder.
  for (size_t t = 0; t < mesh.Triangles.size() / 3; ++t) sum += TriangleCross(mesh, t) / 2;
  return sum;
}

// Every index points at a vertex and every triangle is counter-clockwise seen from the side
// its vertex normals point to.
void ExpectWellFormed(const tMesh& mesh) {
  // A failed ASSERT leaves only this helper, not the calling test. The range checks come before
  // the loops below because those use the indices to look up vertices.
  ASSERT_EQ(mesh.Triangles.size() % 3, 0u);
  ASSERT_EQ(mesh.Edges.size() % 2, 0u);
  for (const auto i : mesh.Triangles) ASSERT_LT(i, mesh.Vertices.size());
  for (const auto i : mesh.Edges) ASSERT_LT(i, mesh.Vertices.size());
  for (const tVertex& v : mesh.Vertices) EXPECT_NEAR(v.Normal.length(), 1.0f, 1e-5f);
  for (size_t t = 0; t < mesh.Triangles.size() / 3; ++t) {
    const QVector3D cross = TriangleCross(mesh, t);
    // A triangle without area has no direction, so the facing check below would mean nothing for
    // it.
    ASSERT_GT(cross.length(), 0.0f) << "degenerate triangle " << t;
    // The three corner normals are added because on a smooth surface none of them needs to match
    // the flat triangle's own normal; only the side they point to matters.
    QVector3D normal;
    for (int k = 0; k < 3; ++k) normal += mesh.Vertices[mesh.Triangles[3 * t + k]].Normal;
    EXPECT_GT(QVector3D::dotProduct(cross, normal), 0.0f) << "triangle " << t << " faces inward";
  }
}

float MinY(const tMesh& mesh) {
  float y = 1e30f;
  for (const tVertex& v : mesh.Vertices) y = std::min(y, v.Position.y());
  return y;
}

float MaxY(const tMesh& mesh) {
  float y = -1e30f;
  for (const tVertex& v : mesh.Vertices) y = std::max(y, v.Position.y());
  return y;
}

// Distance from the y axis, which is the axis of the spheres, cylinders and cones tested here.
float MaxRadius(const tMesh& mesh) {
  float r = 0;
  for (const tVertex& v : mesh.Vertices) r = std::max(r, std::hypot(v.Position.x(), v.Position.z()));
  return r;
}

// Area of a regular n-gon of circumradius r: what a disc of n slices covers.
float PolygonDiscArea(int n, float r) {
  // The disc is n triangles with apex angle 2 * pi / n, each of area r * r * sin(2 * pi / n) / 2.
  // Six slices at radius 0.15 give about 0.0585, less than the true circle's 0.0707.
  return static_cast<float>(n / 2.0 * r * r * std::sin(2 * pi / n));
}

}  // namespace

// --- Spheres

TEST(MeshTest, HullHalfSphereIsClosedAndSpansTheLowerHalf) {
  tSphereShape shape;  // the hull: radius 0.5, 16 x 16, latitudes -90..0, closed by a disc
  shape.TopDeg = 0;
  shape.BottomDeg = -90;
  shape.TopCap = true;
  const tMesh mesh = GenerateSphere(shape);
  ExpectWellFormed(mesh);
  EXPECT_TRUE(Near(VectorArea(mesh), {0, 0, 0}, 1e-5f));
  EXPECT_FLOAT_EQ(MinY(mesh), -0.5f);
  EXPECT_FLOAT_EQ(MaxY(mesh), 0.0f);
  EXPECT_FLOAT_EQ(MaxRadius(mesh), 0.5f);
  // 15 bands of quads, one band of triangles at the pole, and the disc.
  EXPECT_EQ(mesh.TriangleCount(), 15 * 16 * 2 + 16 + 16);
}

// One sphere with its latitude limits in degrees and the extent expected for radius 2. A limit of
// 30 degrees puts the rim at y = 2 * sin(30) = 1.
struct SphereCase {
  const char* name;
  float top, bottom;
  bool topCap, bottomCap;
  QVector3D missingFace;  // area vector of the face left open, per unit of disc area
  float minY, maxY;
};

class SphereTest : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereTest, HasItsLatitudesAndIsOpenOnlyWhereUncapped) {
  const SphereCase& c = GetParam();
  tSphereShape shape;
  shape.Radius = 2;
  shape.Slices = 12;
  shape.Stacks = 6;
  shape.TopDeg = c.top;
  shape.BottomDeg = c.bottom;
  shape.TopCap = c.topCap;
  shape.BottomCap = c.bottomCap;
  const tMesh mesh = GenerateSphere(shape);
  ExpectWellFormed(mesh);
  EXPECT_NEAR(MinY(mesh), c.minY, 1e-5f);
  EXPECT_NEAR(MaxY(mesh), c.maxY, 1e-5f);
  // The rim radius is 2 * cos(30) = 1.732, so the twelve-sided disc has an area of 6 * 3 * 0.5 =
  // 9. OpenTop, which lacks the face pointing up, must therefore sum to (0, -9, 0).
  const float disc = PolygonDiscArea(12, 2 * std::cos(float(pi) / 6));  // rim at +-30 degrees
  EXPECT_TRUE(Near(VectorArea(mesh), -disc * c.missingFace, 1e-4f));
}

// At a pole the rim shrinks to a point, so asking for caps there must add no degenerate triangles.
// Swapped limits must give the same band as ordered ones.
INSTANTIATE_TEST_SUITE_P(
    Spheres, SphereTest,
    ::testing::Values(SphereCase{"Full", 90, -90, false, false, {0, 0, 0}, -2, 2},
                      SphereCase{"CapsIgnoredAtPoles", 90, -90, true, true, {0, 0, 0}, -2, 2},
                      SphereCase{"BandWithCaps", 30, -30, true, true, {0, 0, 0}, -1, 1},
                      SphereCase{"OpenTop", 30, -90, false, false, {0, 1, 0}, -2, 1},
                      SphereCase{"OpenBottom", 90, -30, false, false, {0, -1, 0}, -1, 2},
                      SphereCase{"SwappedLimits", -30, 30, true, true, {0, 0, 0}, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Cylinders and cones

TEST(MeshTest, MastCylinderStandsOnItsOpenBase) {
  tCylinderShape shape;  // a mast: 6 slices, 2 stacks, top cap only, base at the origin
  shape.BottomRadius = shape.TopRadius = 0.15f;
  shape.Height = 8;
  shape.Slices = 6;
  shape.Stacks = 2;
  shape.BottomCap = false;
  shape.Alignment = tCylinderAlignment::Bottom;
  const tMesh mesh = GenerateCylinder(shape);
  ExpectWellFormed(mesh);
  EXPECT_FLOAT_EQ(MinY(mesh), 0.0f);
  EXPECT_FLOAT_EQ(MaxY(mesh), 8.0f);
  EXPECT_NEAR(MaxRadius(mesh), 0.15f, 1e-6f);
  // Two stacks of six quads, two triangles each, plus six for the top cap: 30.
  EXPECT_EQ(mesh.TriangleCount(), 2 * 6 * 2 + 6);
  // Open at the bottom only: the missing face would have pointed down.
  EXPECT_TRUE(Near(VectorArea(mesh), {0, PolygonDiscArea(6, 0.15f), 0}, 1e-5f));
  // Two stacks over a height of 8 need a ring of vertices halfway up, at exactly 4. Both ends
  // alone would satisfy the extent checks above.
  bool middleRing = false;
  for (const tVertex& v : mesh.Vertices) middleRing |= v.Position.y() == 4.0f;
  EXPECT_TRUE(middleRing);
}

TEST(MeshTest, CylinderWireEdgesFollowTheFacetsNotTheDiagonals) {
  tCylinderShape shape;
  shape.Slices = 6;
  shape.Stacks = 2;
  shape.TopCap = shape.BottomCap = false;
  const tMesh mesh = GenerateCylinder(shape);
  ASSERT_GT(mesh.EdgeCount(), 0);
  for (int e = 0; e < mesh.EdgeCount(); ++e) {
    const QVector3D a = mesh.Vertices[mesh.Edges[2 * e]].Position;
    const QVector3D b = mesh.Vertices[mesh.Edges[2 * e + 1]].Position;
    const bool ring = a.y() == b.y();
    const bool line = a.x() == b.x() && a.z() == b.z();
    // An edge round a ring keeps its height, and an edge along the side keeps x and z. A diagonal
    // does neither and a zero-length edge does both, so exactly one must hold.
    EXPECT_TRUE(ring != line) << "edge " << e << " is a diagonal";
  }
}

// The radius drops by 1 over a height of 1, so the side slopes at 45 degrees and its normals have
// y = 1 / sqrt(2), about 0.707. Ignoring the taper would leave them horizontal.
TEST(MeshTest, ClosedCylinderAndFrustumLeanTheirNormalsUp) {
  tCylinderShape shape;
  shape.BottomRadius = 2;
  shape.TopRadius = 1;
  shape.Height = 1;
  const tMesh mesh = GenerateCylinder(shape);
  ExpectWellFormed(mesh);
  EXPECT_TRUE(Near(VectorArea(mesh), {0, 0, 0}, 1e-4f));
  EXPECT_FLOAT_EQ(MinY(mesh), -0.5f);
  for (const tVertex& v : mesh.Vertices) {
    // Leaves out the cap vertices, whose normals point straight up or down.
    if (std::fabs(v.Normal.y()) < 0.999f) {
      EXPECT_NEAR(v.Normal.y(), 1 / std::sqrt(2.0f), 1e-5f);  // 45 degree flank
    }
  }
}

TEST(MeshTest, UnitConeIsCentredWithItsApexUp) {
  const tMesh mesh = GenerateUnitCone(6, 1, true);
  ExpectWellFormed(mesh);
  EXPECT_TRUE(Near(VectorArea(mesh), {0, 0, 0}, 1e-5f));
  EXPECT_FLOAT_EQ(MinY(mesh), -0.5f);
  EXPECT_FLOAT_EQ(MaxY(mesh), 0.5f);
  EXPECT_FLOAT_EQ(MaxRadius(mesh), 1.0f);
  EXPECT_EQ(mesh.TriangleCount(), 6 + 6);  // one triangle per slice, and the base
  for (const tVertex& v : mesh.Vertices) {
    // Picks the apex vertices by their height; each must lie on the axis, or the tip would be open
    // or skewed.
    if (v.Position.y() == 0.5f) {
      EXPECT_EQ(std::hypot(v.Position.x(), v.Position.z()), 0.0f);
    }
  }
}

// --- Polygons

namespace {

// An outline with its expected triangle count, which is the node count less two unless the outline
// is degenerate.
struct PolygonCase {
  const char* name;
  std::vector<QPointF> outline;  // in the polygon's plane
  int triangles;                 // expected count
};

// Places plane coordinates (u, v) in the fore-and-aft plane x = 0 as (0, v, u), where the sails
// and the rudder lie, and on a tilted plane to be sure nothing depends on the plane.
std::vector<QVector3D> InPlane(const std::vector<QPointF>& outline, bool tilted) {
  std::vector<QVector3D> nodes;
  for (const QPointF& p : outline) {
    const float u = float(p.x()), v = float(p.y());
    // The tilted axes (0.6, 0, 0.8) and (0, 1, 0) are perpendicular and of unit length, so areas
    // stay the same and one expected value serves both planes.
    nodes.push_back(tilted ? QVector3D(0.6f * u, v, 0.8f * u) + QVector3D(1, 2, 3)
                           : QVector3D(0, v, u));
  }
  return nodes;
}

// Shoelace sum, closed by joining the last node to the first. Counter-clockwise outlines come out
// positive: LShape gives 6 and LShapeClockwise gives -6.
double SignedArea(const std::vector<QPointF>& outline) {
  double area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const QPointF& a = outline[i];
    const QPointF& b = outline[(i + 1) % outline.size()];
    area += a.x() * b.y() - b.x() * a.y();
  }
  return area / 2;
}

// Even-odd rule: counts the edges crossed by a ray from p towards +x, each crossing switching
// between outside and inside.
bool InsideOutline(const QPointF& p, const std::vector<QPointF>& outline) {
  bool inside = false;
  // j trails i by one and starts at the last node, so the closing edge is tested too.
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const QPointF& a = outline[i];
    const QPointF& b = outline[j];
    // The comparison treats a node level with p as below it, so a ray through a shared node is not
    // counted twice for one crossing. It also rejects horizontal edges before the division, where
    // b.y() - a.y() would be zero.
    if ((a.y() > p.y()) != (b.y() > p.y()) &&
        p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x()) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace

class PolygonTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonTest, TrianglesCoverExactlyTheOutline) {
  const PolygonCase& c = GetParam();
  for (const bool tilted : {false, true}) {
    SCOPED_TRACE(tilted ? "tilted plane" : "plane x = 0");
    const tMesh mesh = GeneratePolygon(InPlane(c.outline, tilted));
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    EXPECT_EQ(mesh.EdgeCount(), static_cast<int>(c.outline.size()));  // the outline only
    // The centroid below uses mesh indices to look up outline nodes, so there must be one vertex
    // per node, repeated nodes included.
    ASSERT_EQ(mesh.Vertices.size(), c.outline.size());
    // An outline without area has no triangles to check, but its vertices and edges are still
    // expected above.
    if (c.triangles == 0) continue;
    ExpectWellFormed(mesh);
    double area = 0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
      area += TriangleCross(mesh, t).length() / 2;
      QPointF centroid;
      // Worked out in plane coordinates through the shared indices, so the same test serves the
      // tilted plane. It catches a triangle outside a notch, which the area sum could miss if a
      // gap elsewhere made up for it.
      for (int k = 0; k < 3; ++k) centroid += c.outline[mesh.Triangles[3 * t + k]] / 3.0;
      EXPECT_TRUE(InsideOutline(centroid, c.outline)) << "triangle " << t << " lies outside";
    }
    // The signed area is negative for clockwise outlines, while the sum of triangle areas is not.
    EXPECT_NEAR(area, std::fabs(SignedArea(c.outline)), 1e-4);
  }
}

// Comb has 12 nodes and needs 10 triangles. CollinearNode and RepeatedNode have five nodes but
// need only two, since a third would have no area and fail the well-formed check. The last two
// rows have no area at all and expect none.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolygonTest,
    ::testing::Values(
        PolygonCase{"Rudder", {{0.05, 0}, {0, 1.1}, {-1, 0}}, 1},
        PolygonCase{"StaySail", {{0, 0}, {0, -4}, {3, -4}, {3, -1}}, 2},
        PolygonCase{"GaffPeakBelowThroat", {{0, 0}, {0, -3}, {-4, -3}, {-4, -2}}, 2},
        PolygonCase{"LShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 4},
        PolygonCase{"LShapeClockwise", {{0, 3}, {1, 3}, {1, 1}, {4, 1}, {4, 0}, {0, 0}}, 4},
        PolygonCase{"Dart", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}, 2},
        PolygonCase{"Comb",
                    {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1},
                     {1, 1}, {1, 3}, {0, 3}},
                    10},
        PolygonCase{"CollinearNode", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 2},
        PolygonCase{"RepeatedNode", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 2},
        PolygonCase{"ZeroHeightSail", {{-1, 0}, {1, 0}, {0.5, 0}, {-0.5, 0}}, 0},
        PolygonCase{"AllInOnePoint", {{1, 1}, {1, 1}, {1, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, PolygonNormalFollowsTheNodeOrder) {
  // A jib's nodes run head, clew, tack: counter-clockwise seen from scene -x.
  const std::vector<QVector3D> jib{{0, 0, 0}, {0, -4, 0}, {0, -4, 3}};
  // The edges (0, -4, 0) and (0, -4, 3) cross to (-12, 0, 0), twice the area of 6. This vector is
  // not of unit length, whereas the vertex normals of the mesh are.
  EXPECT_TRUE(Near(PolygonNormal(jib), {-12, 0, 0}));
  const tMesh mesh = GeneratePolygon(jib);
  EXPECT_TRUE(Near(mesh.Vertices[0].Normal, {-1, 0, 0}));
  // The same nodes backwards must flip the normal, so node order alone decides which side is the
  // front.
  std::vector<QVector3D> reversed(jib.rbegin(), jib.rend());
  EXPECT_TRUE(Near(GeneratePolygon(reversed).Vertices[0].Normal, {1, 0, 0}));
}

TEST(MeshTest, SelfIntersectingOutlineStillEnds) {
  // A bow tie has no proper covering; it must still be triangulated without hanging.
  const std::vector<QVector3D> bowTie{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {1, 3, 0}};
  const auto triangles = TriangulatePolygon(bowTie);
  // Five nodes give at most three triangles, hence nine indices. Only this bound and valid indices
  // are required, since the count may be lower.
  EXPECT_LE(triangles.size(), 3u * 3u);
  for (const auto i : triangles) EXPECT_LT(i, bowTie.size());
}

// --- Lines and points

TEST(MeshTest, SeaGridHasDenseLinesAcrossAndSparseLinesAlong) {
  // First line, last line and step: 200 / 5 + 1 = 41 lines in x and 200 / 1 + 1 = 201 in z, both
  // ends included.
  const tGridSampling x{-100, 100, 5}, z{-100, 100, 1};
  EXPECT_EQ(x.Count(), 41);
  EXPECT_EQ(z.Count(), 201);
  const auto lines = GenerateGridLines(x, z, {0.44f, 0.58f, 0.86f, 1});
  // Two vertices per line, with the 201 lines of constant z first. The lines of constant x
  // therefore start at vertex 2 * 201 = 402.
  ASSERT_EQ(lines.size(), 2u * (201 + 41));
  for (size_t k = 0; k < 201; ++k) {
    const float zk = -100.0f + float(k);
    EXPECT_EQ(lines[2 * k].Position, QVector3D(-100, 0, zk));
    EXPECT_EQ(lines[2 * k + 1].Position, QVector3D(100, 0, zk));
  }
  for (size_t k = 0; k < 41; ++k) {
    const float xk = -100.0f + 5.0f * float(k);
    EXPECT_EQ(lines[402 + 2 * k].Position, QVector3D(xk, 0, -100));
    EXPECT_EQ(lines[402 + 2 * k + 1].Position, QVector3D(xk, 0, 100));
  }
  EXPECT_EQ(lines.back().Color, (tColor{0.44f, 0.58f, 0.86f, 1}));
}

TEST(MeshTest, GridSamplingEdgeCases) {
  // As a float, 0.1 is slightly too large, so 1 / 0.1f is just under 10; cutting it off would give
  // 10 lines and lose the one at 1.
  EXPECT_EQ((tGridSampling{0, 1, 0.1f}.Count()), 11);  // rounding keeps the last line
  // A zero step yields the first line alone instead of a division by zero.
  EXPECT_EQ((tGridSampling{0, 1, 0}.Count()), 1);
  // Limits in the wrong order give no lines; they are not swapped as the sphere's are.
  EXPECT_EQ((tGridSampling{1, 0, 0.1f}.Count()), 0);
}

TEST(MeshTest, PolylineJoinsNodesAndMarksEachWithAxes) {
  const std::vector<QVector3D> nodes{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const tColor red{1, 0, 0, 1};
  const auto plain = GeneratePolyline(nodes, red, tNodeMarker::None, 3);
  // Each segment has its own two vertices, so the middle node appears twice: two segments, four
  // vertices.
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[2].Position, QVector3D(10, 0, 0));
  EXPECT_EQ(plain[3].Position, QVector3D(10, 0, 10));

  const auto marked = GeneratePolyline(nodes, red, tNodeMarker::Axes, 3);
  // Markers follow the path's four vertices: three axis segments, or six vertices, for each of
  // three nodes make 22 in all.
  ASSERT_EQ(marked.size(), 4u + 3 * 6);
  for (size_t m = 4; m < marked.size(); m += 2) {
    const QVector3D segment = marked[m + 1].Position - marked[m].Position;
    EXPECT_FLOAT_EQ(segment.length(), 3.0f);
    const QVector3D middle = (marked[m + 1].Position + marked[m].Position) / 2;
    // Six marker vertices belong to each node, so m = 4, 6 and 8 map to node 0 and m = 10 to node
    // 1. The midpoint shows that the size of 3 is the full length, 1.5 to either side.
    EXPECT_EQ(middle, nodes[(m - 4) / 6]);
  }
  // A single node makes no segment, and without markers nothing is left to draw.
  EXPECT_TRUE(GeneratePolyline({{1, 2, 3}}, red, tNodeMarker::None, 3).empty());
}

TEST(MeshTest, PointsTakeTheirColourOrTheLastOne) {
  const std::vector<QVector3D> positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const tColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  const auto points = GeneratePoints(positions, {red, blue});
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Color, red);
  EXPECT_EQ(points[1].Color, blue);
  EXPECT_EQ(points[2].Color, blue);
  EXPECT_EQ(points[2].Position, positions[2]);
  // With no colours there is no last one to repeat, so white is used.
  EXPECT_EQ(GeneratePoints(positions, {})[0].Color, (tColor{1, 1, 1, 1}));
}
