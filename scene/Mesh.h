#pragma once
// Geometry generators: each returns plain vertex and index data in the primitive's own frame.
// Uploading to the GPU is the renderer's business, so all of this is tested without OpenGL.
//
//   tMesh                      lit surfaces: vertices with normals, triangles, outline edges
//   tColoredVertex             points and line segments with a colour per vertex
//   GenerateSphere             sphere with slices, stacks, latitude cut and closing discs
//   GenerateCylinder           cylinder or frustum with stacks and optional caps
//   GenerateUnitCone           cone of radius 1 and height 1 centred on the origin
//   GeneratePolygon            flat, possibly non-convex polygon (ear clipping)
//   GenerateGridLines          the lines of an XZ grid
//   GeneratePolyline           line segments through nodes, with optional node markers
//   GeneratePoints             points with their colours
//
// Triangles are counter-clockwise seen from the side their normals point to (the front face).

#include <QVector3D>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "SceneMath.h"

struct tVertex {
  QVector3D Position;
  QVector3D Normal;
};
static_assert(sizeof(QVector3D) == 3 * sizeof(float) && sizeof(tVertex) == 6 * sizeof(float) &&
                  std::is_standard_layout_v<tVertex>,
              "vertices are uploaded as six packed floats");

struct tMesh {
  std::vector<tVertex> Vertices;
  std::vector<std::uint32_t> Triangles;  // three vertex indices per triangle
  std::vector<std::uint32_t> Edges;      // two vertex indices per edge, for line polygon mode

  int TriangleCount() const { return static_cast<int>(Triangles.size() / 3); }
  int EdgeCount() const { return static_cast<int>(Edges.size() / 2); }
};

struct tColoredVertex {
  QVector3D Position;
  tColor Color;
};
static_assert(sizeof(tColoredVertex) == 7 * sizeof(float) &&
                  std::is_standard_layout_v<tColoredVertex>,
              "coloured vertices are uploaded as seven packed floats");

// --- Surfaces

struct tSphereShape {
  float Radius = 0.5f;
  int Slices = 16;          // at least 3
  int Stacks = 16;          // at least 1, spread over the drawn latitudes
  float TopDeg = 90.0f;     // latitude of the upper edge, -90..90
  float BottomDeg = -90.0f; // latitude of the lower edge
  bool TopCap = false;      // flat disc closing a cut at TopDeg (none at the pole)
  bool BottomCap = false;   // flat disc closing a cut at BottomDeg
  friend bool operator==(const tSphereShape&, const tSphereShape&) = default;
};
// Latitude phi and longitude theta give (R cos phi sin theta, R sin phi, R cos phi cos theta).
tMesh GenerateSphere(const tSphereShape& shape);

enum class tCylinderAlignment {
  Center,  // from -Height/2 to +Height/2 along y
  Bottom,  // the base circle at the origin, extending along +y
};

struct tCylinderShape {
  float BottomRadius = 0.5f;
  float TopRadius = 0.5f;
  float Height = 1.0f;
  int Slices = 16;  // at least 3
  int Stacks = 1;   // at least 1
  bool Sides = true;
  bool TopCap = true;
  bool BottomCap = true;
  tCylinderAlignment Alignment = tCylinderAlignment::Center;
  friend bool operator==(const tCylinderShape&, const tCylinderShape&) = default;
};
tMesh GenerateCylinder(const tCylinderShape& shape);

// Base circle of radius 1 at y = -0.5, apex at y = +0.5; scaled by the cone object.
tMesh GenerateUnitCone(int slices, int stacks, bool bottomCap);

// Newell's normal of the polygon through `nodes` in order (not normalised; zero when the polygon
// has no area). The nodes run counter-clockwise seen from its tip.
QVector3D PolygonNormal(const std::vector<QVector3D>& nodes);
// Triangles (three node indices each) covering the polygon, by ear clipping in its plane; a
// polygon of n nodes with area gets n - 2 triangles at most (fewer when nodes are collinear or
// repeated), one without area none. Self-intersecting outlines still get triangles, though not
// a defined covering.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<QVector3D>& nodes);
// One vertex per node with the polygon's unit normal, the triangles above and the outline.
tMesh GeneratePolygon(const std::vector<QVector3D>& nodes);

// --- Lines and points

// Sample values Min, Min + Step, ... up to Max (inclusive, within rounding).
struct tGridSampling {
  float Min = -1.0f;
  float Max = 1.0f;
  float Step = 0.1f;
  int Count() const;  // 0 when Max < Min; 1 when Step is not positive
  float Value(int index) const { return Min + static_cast<float>(index) * Step; }
  friend bool operator==(const tGridSampling&, const tGridSampling&) = default;
};
// Lines in the plane y = 0: one parallel to x (from x.Min to x.Max) at every z sample, then
// one parallel to z (from z.Min to z.Max) at every x sample. Two vertices per line.
std::vector<tColoredVertex> GenerateGridLines(const tGridSampling& x, const tGridSampling& z,
                                              const tColor& colour);

enum class tNodeMarker {
  None,
  Axes,  // three segments of length `markerSize` centred on the node, along x (red), y (green), z (blue)
};
// Two vertices per segment: the segments between consecutive nodes, then the markers.
std::vector<tColoredVertex> GeneratePolyline(const std::vector<QVector3D>& nodes,
                                             const tColor& colour, tNodeMarker marker,
                                             float markerSize);

// Point i takes colours[i]; points beyond the list take its last colour; no colours is white.
std::vector<tColoredVertex> GeneratePoints(const std::vector<QVector3D>& positions,
                                           const std::vector<tColor>& colours);
