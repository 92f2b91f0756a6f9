// Drawable objects: vertex data rebuilt exactly when a shape parameter changes (the renderer
// uploads once per build), cone sizing without rebuilds, materials and the material library.

#include <gtest/gtest.h>

#include "Primitives.h"
#include "Scene.h"
#include "SceneTestUtil.h"

// Pins down when vertex data is replaced and when it is kept, mostly by comparing the addresses
// that Mesh() and Vertices() hand out. Moving or turning an object, sizing a cone or recolouring a
// surface must keep the address, while a new shape, tessellation or node must show in the next
// read. The other tests cover which material is in force, lookup in the library and the kind each
// node reports.
TEST(PrimitivesTest, MeshIsRebuiltOnlyWhenTheShapeChanges) {
  tSphere sphere;
  const tMesh* first = sphere.Mesh().get();
  sphere.SetPosition(1, 2, 3);
  sphere.SetTurnAngle(40);
  // Setting an equal shape does not count as a change.
  sphere.SetShape(sphere.Shape());
  EXPECT_EQ(sphere.Mesh().get(), first);
  // A weak pointer watches the old mesh without keeping it alive; a shared one would stop it from
  // ever expiring.
  const std::weak_ptr<const tMesh> old = sphere.Mesh();
  tSphereShape hull = sphere.Shape();
  hull.TopDeg = 0;
  hull.TopCap = true;
  sphere.SetShape(hull);
  EXPECT_NE(sphere.Mesh().get(), first);
  EXPECT_TRUE(old.expired());  // what lets the renderer drop the old buffers
}

TEST(PrimitivesTest, PolygonNodesRebuildTheMesh) {
  tPolygon polygon;
  polygon.SetNodes({{0, 0, 0}, {0, -2, 0}, {0, -2, 1}});
  EXPECT_EQ(polygon.Mesh()->TriangleCount(), 1);
  polygon.AddNode({0, 0, 1});
  EXPECT_EQ(polygon.NodeCount(), 4);
  EXPECT_EQ(polygon.Mesh()->TriangleCount(), 2);
}

TEST(PrimitivesTest, ConeIsCentredAndSizedWithoutRebuilding) {
  tCone cone;
  // Six slices, one stack and a base, at unit size. Radius and height are not part of the mesh.
  cone.SetTessellation(6, 1, true);
  const tMesh* mesh = cone.Mesh().get();
  cone.SetBottomRadius(0.2f);
  cone.SetHeight(3.0f);
  EXPECT_EQ(cone.Mesh().get(), mesh);
  // Apex half the height above the centre along up, base half below.
  cone.SetUp({1, 0, 0});
  // The shape matrix sizes the unit cone first, then the local matrix places it. The apex at 0.5
  // is thus stretched by the height of 3 to 1.5 and turned along the new up vector.
  const QMatrix4x4 m = cone.LocalMatrix() * cone.ShapeMatrix();
  EXPECT_TRUE(Near(m.map(QVector3D(0, 0.5f, 0)), {1.5f, 0, 0}));
  EXPECT_TRUE(Near(m.map(QVector3D(0, -0.5f, 0)), {-1.5f, 0, 0}));
  // From the base's centre to its rim, where the unit mesh has radius 1. Only the length is
  // compared, as the rim point's direction depends on the turn about up.
  EXPECT_NEAR((m.map(QVector3D(1, -0.5f, 0)) - m.map(QVector3D(0, -0.5f, 0))).length(), 0.2f,
              1e-6f);
  cone.SetTessellation(8, 1, true);
  EXPECT_NE(cone.Mesh().get(), mesh);
}

TEST(PrimitivesTest, LibraryMaterialWinsOverTheOwnOneUntilDetached) {
  tMaterialLibrary library("ShipMaterials");
  tMaterial& wood = library.AddMaterial("matWood");
  wood.Front.Diffuse = {0.52f, 0.37f, 0.26f, 1};
  tPolygon sail;
  sail.Material.Front.Diffuse = {0, 1, 0, 1};
  EXPECT_EQ(&sail.EffectiveMaterial(), &sail.Material);
  ASSERT_TRUE(sail.SetLibMaterial(library, "matWood"));
  EXPECT_EQ(&sail.EffectiveMaterial(), &wood);
  // Failure is reported by the return value alone, and the sail keeps wood.
  EXPECT_FALSE(sail.SetLibMaterial(library, "matNone"));
  EXPECT_EQ(sail.LibMaterial(), &wood);  // an unknown name leaves it as it was
  sail.DetachLibMaterial();
  EXPECT_EQ(sail.EffectiveMaterial().Front.Diffuse, (tColor{0, 1, 0, 1}));
  // Colours are read at draw time: changing them rebuilds nothing.
  const tMesh* mesh = sail.Mesh().get();
  sail.Material.Front.Diffuse = sail.Material.Back.Diffuse = {0.5f, 0, 0, 0};
  EXPECT_EQ(sail.Mesh().get(), mesh);
}

TEST(PrimitivesTest, MaterialLibraryKeepsNamesUniqueAndAddressesStable) {
  tScene scene;
  tMaterialLibrary& library = scene.AddMaterialLibrary("ShipMaterials");
  tMaterial& wood = library.AddMaterial("matWood");
  // Enough additions to make a plain vector move its elements. Objects refer to library materials
  // by address, so wood must stay where it is.
  for (int i = 0; i < 100; ++i) library.AddMaterial("mat" + std::to_string(i));
  // Adding a known name returns the existing entry, which is why the count below is 1 + 100 = 101.
  EXPECT_EQ(&library.AddMaterial("matWood"), &wood);
  EXPECT_EQ(library.Find("matWood"), &wood);
  // Lookup is case-sensitive.
  EXPECT_EQ(library.Find("matwood"), nullptr);
  EXPECT_EQ(library.Count(), 101);
  EXPECT_EQ(&library.Material(0), &wood);
  EXPECT_EQ(&scene.MaterialLibrary(0), &library);
}

TEST(PrimitivesTest, LinesAndPointsRebuildTheirVerticesOnChange) {
  tLines trajectory;
  // Without markers only segments are counted: three nodes give two segments and four vertices.
  trajectory.SetNodeMarker(tNodeMarker::None, 0);
  trajectory.AddNode({0, 0, 0});
  trajectory.AddNode({1, 0, 0});
  trajectory.AddNode({2, 0, 0});
  EXPECT_EQ(trajectory.Vertices()->size(), 4u);
  // The remaining nodes move up, so the line now starts at (1, 0, 0) with one segment.
  trajectory.DeleteNode(0);
  ASSERT_EQ(trajectory.Vertices()->size(), 2u);
  EXPECT_EQ((*trajectory.Vertices())[0].Position, QVector3D(1, 0, 0));
  trajectory.ClearNodes();
  EXPECT_TRUE(trajectory.Vertices()->empty());

  tPoints marker;
  marker.AddPoint({0, 0, 0});
  marker.SetColors({{1, 0, 0, 1}});
  const auto* before = marker.Vertices().get();
  marker.SetPoint(0, {0, 0, 0});
  EXPECT_EQ(marker.Vertices().get(), before);  // same place, nothing to upload
  marker.SetPoint(0, {0, 3, 9});
  EXPECT_EQ((*marker.Vertices())[0].Position, QVector3D(0, 3, 9));
}

TEST(PrimitivesTest, NodesReportTheirKindToTheRenderer) {
  // Kind tells how a node is drawn, not its class: sphere and polygon share one, and so do lines
  // and grid.
  EXPECT_EQ(tDummyNode().Kind(), tNodeKind::Group);
  EXPECT_EQ(tSphere().Kind(), tNodeKind::Surface);
  EXPECT_EQ(tPolygon().Kind(), tNodeKind::Surface);
  EXPECT_EQ(tPoints().Kind(), tNodeKind::Points);
  EXPECT_EQ(tLines().Kind(), tNodeKind::Lines);
  EXPECT_EQ(tXYZGrid().Kind(), tNodeKind::Lines);
}
