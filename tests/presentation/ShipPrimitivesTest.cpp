// The ship materials and the shape builders.

#include <gtest/gtest.h>

#include "qvGLShipPrimitives.h"

namespace {

// Builds ship shapes from one material library and checks their parameters, node coordinates and
// materials. Each test gets a fresh fixture whose scene is passed to CreateShipMaterials, and the
// builders then take the resulting library. The scene must stay declared before the reference,
// because members are initialised in declaration order. Shape materials are compared by pointer
// with what Find returns, so a copy with equal colours would not pass.
struct PrimitivesFixture : testing::Test {
  tScene scene;
  tMaterialLibrary& materials = CreateShipMaterials(scene);
};

// The count is asserted first because the loop indexes Nodes() by the expected size. A failed
// ASSERT leaves only this helper, so the calling test goes on to its next shape; `what` tells the
// shapes apart in the output.
void ExpectNodes(const tPolygon& polygon, std::vector<QVector3D> expected, const char* what) {
  ASSERT_EQ(polygon.NodeCount(), static_cast<int>(expected.size())) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(polygon.Nodes()[i].x(), expected[i].x(), 1e-5) << what << " node " << i;
    EXPECT_NEAR(polygon.Nodes()[i].y(), expected[i].y(), 1e-5) << what << " node " << i;
    EXPECT_NEAR(polygon.Nodes()[i].z(), expected[i].z(), 1e-5) << what << " node " << i;
  }
}

}  // namespace

TEST_F(PrimitivesFixture, ThreeMaterials) {
  ASSERT_EQ(materials.Count(), 3);
  EXPECT_EQ(materials.Material(0).Name, "matWood");
  EXPECT_EQ(materials.Material(1).Name, "matSail");
  EXPECT_EQ(materials.Material(2).Name, "matGreenWire");
  const tMaterial& wood = *materials.Find("matWood");
  EXPECT_EQ(wood.Front.Diffuse, (tColor{0.52f, 0.37f, 0.26f, 1}));
  EXPECT_EQ(wood.Front.Ambient, wood.Front.Diffuse);
  EXPECT_EQ(wood.Back, tFaceProperties{});  // the layer's defaults
  const tMaterial& sail = *materials.Find("matSail");
  EXPECT_EQ(sail.Back.Diffuse, (tColor{0.9f, 0.9f, 0.9f, 1}));
  const tMaterial& wire = *materials.Find("matGreenWire");
  EXPECT_EQ(wire.Front.Diffuse, (tColor{0, 0.5f, 0, 1}));
  EXPECT_EQ(wire.PolygonMode, tPolygonMode::Lines);
  EXPECT_TRUE(wire.Unlit);
}

TEST_F(PrimitivesFixture, HullIsAHalfEllipsoidStandingOnItsKeel) {
  auto hull = BuildHullShape(materials, false, 20, 4, 2, 1.0f);
  EXPECT_EQ(hull->Shape().Radius, 0.5f);
  EXPECT_EQ(hull->Shape().Slices, 16);
  EXPECT_EQ(hull->Shape().Stacks, 16);
  // From 0 down to -90 degrees only the lower half of the sphere exists, and the top cap closes it
  // as the deck.
  EXPECT_EQ(hull->Shape().TopDeg, 0.0f);
  EXPECT_EQ(hull->Shape().BottomDeg, -90.0f);
  EXPECT_TRUE(hull->Shape().TopCap);
  // Radius 0.5 makes the sphere one unit across, so x and z scale by the full beam and length.
  // Only half the sphere is there vertically, so 0.5 * 4 gives the height of 2.
  EXPECT_EQ(hull->Scaling(), QVector3D(4, 4, 20));
  // Raised by its height to put the keel at 0, and moved half its length so that it runs from z =
  // 0 to 20.
  EXPECT_EQ(hull->Position(), QVector3D(0, 2, 10));
  EXPECT_EQ(hull->LibMaterial(), materials.Find("matWood"));
  EXPECT_EQ(hull->Up(), QVector3D(0, 1, 0));
  EXPECT_EQ(hull->Direction(), QVector3D(0, 0, 1));
  // The keel touches y = 0 and the deck lies at the height.
  float lowest = 1e9f, highest = -1e9f;
  for (const tVertex& v : hull->Mesh()->Vertices) {
    // The local matrix applies scaling and position together: y = -0.5 becomes -0.5 * 4 + 2 = 0,
    // and y = 0 becomes 2.
    const QVector3D p = hull->LocalMatrix().map(v.Position);
    lowest = std::min(lowest, p.y());
    highest = std::max(highest, p.y());
  }
  EXPECT_NEAR(lowest, 0.0f, 1e-5);
  EXPECT_NEAR(highest, 2.0f, 1e-5);
}

TEST_F(PrimitivesFixture, MastIsAHexagonalSparStandingOnItsBase) {
  auto mast = BuildMastShape(materials, false, 10, 0.3f, 2.0f);
  const tCylinderShape& shape = mast->Shape();
  EXPECT_FLOAT_EQ(shape.TopRadius, 0.3f);
  EXPECT_FLOAT_EQ(shape.BottomRadius, 0.3f);
  // The scale of 2 stretches the height of 10 to 20 but leaves the radius at 0.3.
  EXPECT_FLOAT_EQ(shape.Height, 20.0f);
  EXPECT_EQ(shape.Slices, 6);
  EXPECT_EQ(shape.Stacks, 2);
  EXPECT_TRUE(shape.TopCap);
  EXPECT_FALSE(shape.BottomCap);
  EXPECT_EQ(shape.Alignment, tCylinderAlignment::Bottom);
}

TEST_F(PrimitivesFixture, PolygonNodes) {
  const float s = 2.0f, Hd = 3, F = 5, h = 4, c = 1.5f, H = 2;
  ExpectNodes(*BuildRudderShape(materials, false, H, c, s), {{0, 0, 0.15f}, {0, 4.4f, 0}, {0, 0, -3}}, "rudder");
  // The head lies at y = 0 and the foot h * s = 8 below; half widths are F * s / 2 = 5 and Hd * s
  // / 2 = 3. This builder takes Hd before F, the stay and gaff builders F before Hd.
  ExpectNodes(*BuildSquareSailShape(materials, false, Hd, F, h, s), {{-5, -8, 0}, {5, -8, 0}, {3, 0, 0}, {-3, 0, 0}},
              "square");
  ExpectNodes(*BuildStaySailShape(materials, false, F, Hd, h, s), {{0, 0, 0}, {0, -8, 0}, {0, -8, 10}, {0, -2, 10}},
              "stay");
  // The edge at z = 0 is Hd * s = 6 long and the one at z = -10 is h * s = 8, so the latter rises
  // from -6 to 2, above the origin.
  ExpectNodes(*BuildGaffSailShape(materials, false, F, Hd, h, s), {{0, 0, 0}, {0, -6, 0}, {0, -6, -10}, {0, 2, -10}},
              "gaff");
  ExpectNodes(*BuildLateenSailShape(materials, false, F, h, s), {{0, 4, -5}, {0, -4, -5}, {0, -4, 5}}, "lateen");
  ExpectNodes(*BuildJibShape(materials, false, F, h, s), {{0, 0, 0}, {0, -8, 0}, {0, -8, 10}}, "jib");
  // A stay sail whose fore height equals its height has its forward top corner level with the head.
  EXPECT_EQ(BuildStaySailShape(materials, false, F, h, h, 1)->Nodes()[3].y(), 0.0f);
}

TEST_F(PrimitivesFixture, WireFrameSwapsEveryMaterial) {
  const tMaterial* wire = materials.Find("matGreenWire");
  EXPECT_EQ(BuildHullShape(materials, true, 20, 4, 2, 1)->LibMaterial(), wire);
  EXPECT_EQ(BuildMastShape(materials, true, 10, 0.3f, 1)->LibMaterial(), wire);
  EXPECT_EQ(BuildRudderShape(materials, true, 2, 1, 1)->LibMaterial(), wire);
  EXPECT_EQ(BuildJibShape(materials, true, 5, 4, 1)->LibMaterial(), wire);
  EXPECT_EQ(BuildSquareSailShape(materials, false, 3, 5, 4, 1)->LibMaterial(), materials.Find("matSail"));
  // Degenerate sails are still built.
  auto flat = BuildSquareSailShape(materials, false, 3, 5, 0, 1);
  // With zero height all four nodes fall on the line y = 0: the outline stays, but encloses no
  // area to triangulate.
  EXPECT_EQ(flat->NodeCount(), 4);
  EXPECT_EQ(flat->Mesh()->TriangleCount(), 0);
}
