#pragma once
// The drawable objects of the scene graph. Each keeps its shape parameters and builds its
// vertex data on demand (once per change of a parameter); the renderer uploads that data once
// and then draws it every frame with the node's matrix and material only.
//
//   tMeshObject   base of the lit surfaces: shape matrix, library material or own material
//   tSphere       sphere with slices, stacks, latitude cut and closing discs
//   tCylinder     cylinder or frustum with optional caps
//   tCone         cone centred on its position; radius and height cost no rebuild
//   tPolygon      flat, possibly non-convex polygon, visible from both sides
//   tPoints       points of a given pixel size, square or round
//   tLines        a polyline with optional node markers
//   tXYZGrid      the lines of a grid in the local plane y = 0

#include <QMatrix4x4>
#include <memory>
#include <vector>

#include "Materials.h"
#include "Mesh.h"
#include "SceneNode.h"

// --- Surfaces

class tMeshObject : public tSceneNode {
 public:
  tNodeKind Kind() const override { return tNodeKind::Surface; }

  // The object's vertex data, rebuilt here only after a shape parameter changed. A new build is
  // a new object, so holders of the previous one (the renderer's cache) see it went stale.
  const std::shared_ptr<const tMesh>& Mesh() const;
  // Applied to the mesh before the node's own matrix (a cone's radius and height).
  virtual QMatrix4x4 ShapeMatrix() const { return {}; }

  // The object's own material: used while no library material is set.
  tMaterial Material;
  // Uses the library's material of that name; false (and the own material kept) when the
  // library has none of that name.
  bool SetLibMaterial(const tMaterialLibrary& library, std::string_view name);
  void SetLibMaterial(const tMaterial* material) { mLibMaterial = material; }
  const tMaterial* LibMaterial() const { return mLibMaterial; }
  void DetachLibMaterial() { mLibMaterial = nullptr; }
  const tMaterial& EffectiveMaterial() const { return mLibMaterial ? *mLibMaterial : Material; }

 protected:
  virtual tMesh BuildMesh() const = 0;
  void InvalidateMesh() { mMeshValid = false; }

 private:
  const tMaterial* mLibMaterial = nullptr;
  mutable std::shared_ptr<const tMesh> mMesh;
  mutable bool mMeshValid = false;
};

class tSphere final : public tMeshObject {
 public:
  const tSphereShape& Shape() const { return mShape; }
  void SetShape(const tSphereShape& shape);

 protected:
  tMesh BuildMesh() const override { return GenerateSphere(mShape); }

 private:
  tSphereShape mShape;
};

class tCylinder final : public tMeshObject {
 public:
  const tCylinderShape& Shape() const { return mShape; }
  void SetShape(const tCylinderShape& shape);

 protected:
  tMesh BuildMesh() const override { return GenerateCylinder(mShape); }

 private:
  tCylinderShape mShape;
};

// A cone centred on its position: its base circle lies Height/2 below the centre along the
// local up axis, its apex Height/2 above. Point it with SetUp.
class tCone final : public tMeshObject {
 public:
  float BottomRadius() const { return mBottomRadius; }
  void SetBottomRadius(float radius) { mBottomRadius = radius; }
  float Height() const { return mHeight; }
  void SetHeight(float height) { mHeight = height; }
  int Slices() const { return mSlices; }
  int Stacks() const { return mStacks; }
  bool BottomCap() const { return mBottomCap; }
  void SetTessellation(int slices, int stacks, bool bottomCap);
  QMatrix4x4 ShapeMatrix() const override;

 protected:
  tMesh BuildMesh() const override { return GenerateUnitCone(mSlices, mStacks, mBottomCap); }

 private:
  float mBottomRadius = 0.5f;
  float mHeight = 1.0f;
  int mSlices = 16;
  int mStacks = 1;
  bool mBottomCap = true;
};

class tPolygon final : public tMeshObject {
 public:
  const std::vector<QVector3D>& Nodes() const { return mNodes; }
  void SetNodes(std::vector<QVector3D> nodes);
  void AddNode(const QVector3D& node);
  int NodeCount() const { return static_cast<int>(mNodes.size()); }

 protected:
  tMesh BuildMesh() const override { return GeneratePolygon(mNodes); }

 private:
  std::vector<QVector3D> mNodes;
};

// --- Points and lines: drawn unlit in their own colours

// Base of the objects drawn from coloured vertices.
class tColoredObject : public tSceneNode {
 public:
  const std::shared_ptr<const std::vector<tColoredVertex>>& Vertices() const;

 protected:
  virtual std::vector<tColoredVertex> BuildVertices() const = 0;
  void InvalidateVertices() { mVerticesValid = false; }

 private:
  mutable std::shared_ptr<const std::vector<tColoredVertex>> mVertices;
  mutable bool mVerticesValid = false;
};

enum class tPointStyle { Square, Round };

class tPoints final : public tColoredObject {
 public:
  tNodeKind Kind() const override { return tNodeKind::Points; }

  const std::vector<QVector3D>& Positions() const { return mPositions; }
  void SetPositions(std::vector<QVector3D> positions);
  void AddPoint(const QVector3D& position);
  void SetPoint(int index, const QVector3D& position);  // index must exist
  int PointCount() const { return static_cast<int>(mPositions.size()); }
  const std::vector<tColor>& Colors() const { return mColors; }
  void SetColors(std::vector<tColor> colors);

  float Size = 1.0f;  // pixels
  tPointStyle Style = tPointStyle::Square;

 protected:
  std::vector<tColoredVertex> BuildVertices() const override {
    return GeneratePoints(mPositions, mColors);
  }

 private:
  std::vector<QVector3D> mPositions;
  std::vector<tColor> mColors;
};

// Base of the objects drawn as line segments (two vertices each).
class tLineObject : public tColoredObject {
 public:
  tNodeKind Kind() const override { return tNodeKind::Lines; }
  float LineWidth = 1.0f;  // pixels
};

class tLines final : public tLineObject {
 public:
  const std::vector<QVector3D>& Nodes() const { return mNodes; }
  int NodeCount() const { return static_cast<int>(mNodes.size()); }
  void AddNode(const QVector3D& node);
  void DeleteNode(int index);  // index must exist
  void ClearNodes();
  const tColor& LineColor() const { return mLineColor; }
  void SetLineColor(const tColor& color);
  tNodeMarker NodeMarker() const { return mNodeMarker; }
  float NodeSize() const { return mNodeSize; }  // scene units
  void SetNodeMarker(tNodeMarker marker, float size);

 protected:
  std::vector<tColoredVertex> BuildVertices() const override {
    return GeneratePolyline(mNodes, mLineColor, mNodeMarker, mNodeSize);
  }

 private:
  std::vector<QVector3D> mNodes;
  tColor mLineColor{1, 1, 1, 1};
  tNodeMarker mNodeMarker = tNodeMarker::Axes;
  float mNodeSize = 1.0f;
};

class tXYZGrid final : public tLineObject {
 public:
  const tGridSampling& XSampling() const { return mX; }
  const tGridSampling& ZSampling() const { return mZ; }
  void SetSampling(const tGridSampling& x, const tGridSampling& z);
  const tColor& LineColor() const { return mLineColor; }
  void SetLineColor(const tColor& color);

 protected:
  std::vector<tColoredVertex> BuildVertices() const override {
    return GenerateGridLines(mX, mZ, mLineColor);
  }

 private:
  tGridSampling mX;
  tGridSampling mZ;
  tColor mLineColor{0.5f, 0.5f, 0.5f, 1.0f};
};
