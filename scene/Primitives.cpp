/*
 * Holds the setters of the drawable objects and the lazy rebuild of their vertex data. A setter
 * that affects the vertices stores its parameter and marks the cached data invalid; the next
 * Mesh() or Vertices() call runs the class's build function and stores the result in a new shared
 * object. Several changes in a row therefore cost a single rebuild.
 */
#include "Primitives.h"

#include <cassert>

// --- Surfaces

const std::shared_ptr<const tMesh>& tMeshObject::Mesh() const {
  // The cache is mutable, so this const call writes to the object after a change. The returned
  // reference is to the member itself; copy the pointer to hold on to one build.
  if (!mMeshValid) {
    mMesh = std::make_shared<const tMesh>(BuildMesh());
    mMeshValid = true;
  }
  return mMesh;
}

// Stores a plain pointer, so the material must outlive its use here. On failure a library material
// set earlier stays in force.
bool tMeshObject::SetLibMaterial(const tMaterialLibrary& library, std::string_view name) {
  const tMaterial* material = library.Find(name);
  if (!material) return false;
  mLibMaterial = material;
  return true;
}

void tSphere::SetShape(const tSphereShape& shape) {
  // An equal shape keeps the current mesh, which spares holders of it a needless refresh.
  if (shape == mShape) return;
  mShape = shape;
  InvalidateMesh();
}

void tCylinder::SetShape(const tCylinderShape& shape) {
  if (shape == mShape) return;
  mShape = shape;
  InvalidateMesh();
}

void tCone::SetTessellation(int slices, int stacks, bool bottomCap) {
  if (slices == mSlices && stacks == mStacks && bottomCap == mBottomCap) return;
  mSlices = slices;
  mStacks = stacks;
  mBottomCap = bottomCap;
  InvalidateMesh();
}

// Radius and height act only through this scale, so their setters need not invalidate the mesh.
// Radius 0.5 and height 2 scale the unit cone by (0.5, 2, 0.5).
QMatrix4x4 tCone::ShapeMatrix() const {
  QMatrix4x4 m;
  m.scale(mBottomRadius, mHeight, mBottomRadius);
  return m;
}

void tPolygon::SetNodes(std::vector<QVector3D> nodes) {
  mNodes = std::move(nodes);
  InvalidateMesh();
}

void tPolygon::AddNode(const QVector3D& node) {
  mNodes.push_back(node);
  InvalidateMesh();
}

// --- Points and lines

const std::shared_ptr<const std::vector<tColoredVertex>>& tColoredObject::Vertices() const {
  if (!mVerticesValid) {
    mVertices = std::make_shared<const std::vector<tColoredVertex>>(BuildVertices());
    mVerticesValid = true;
  }
  return mVertices;
}

void tPoints::SetPositions(std::vector<QVector3D> positions) {
  mPositions = std::move(positions);
  InvalidateVertices();
}

void tPoints::AddPoint(const QVector3D& position) {
  mPositions.push_back(position);
  InvalidateVertices();
}

void tPoints::SetPoint(int index, const QVector3D& position) {
  assert(index >= 0 && index < PointCount());
  if (mPositions[static_cast<size_t>(index)] == position) return;
  mPositions[static_cast<size_t>(index)] = position;
  InvalidateVertices();
}

void tPoints::SetColors(std::vector<tColor> colors) {
  mColors = std::move(colors);
  InvalidateVertices();
}

void tLines::AddNode(const QVector3D& node) {
  mNodes.push_back(node);
  InvalidateVertices();
}

void tLines::DeleteNode(int index) {
  assert(index >= 0 && index < NodeCount());
  // Later nodes move down by one: after deleting index 1 of 4, the old nodes 2 and 3 are 1 and 2.
  mNodes.erase(mNodes.begin() + index);
  InvalidateVertices();
}

void tLines::ClearNodes() {
  mNodes.clear();
  InvalidateVertices();
}

void tLines::SetLineColor(const tColor& color) {
  if (color == mLineColor) return;
  mLineColor = color;
  InvalidateVertices();
}

void tLines::SetNodeMarker(tNodeMarker marker, float size) {
  mNodeMarker = marker;
  mNodeSize = size;
  InvalidateVertices();
}

void tXYZGrid::SetSampling(const tGridSampling& x, const tGridSampling& z) {
  if (x == mX && z == mZ) return;
  mX = x;
  mZ = z;
  InvalidateVertices();
}

void tXYZGrid::SetLineColor(const tColor& color) {
  if (color == mLineColor) return;
  mLineColor = color;
  InvalidateVertices();
}
