// Picking in 3D without OpenGL: the ray through a pixel and the nearest surface it meets.

#include <gtest/gtest.h>

#include <cmath>

#include "Camera.h"
#include "Mesh.h"
#include "Picking.h"
#include "Primitives.h"
#include "Scene.h"

namespace {

void ExpectNear(const QVector3D& actual, const QVector3D& expected, float tolerance) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance);
  EXPECT_NEAR(actual.y(), expected.y(), tolerance);
  EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// A camera at (0, 0, -10) looking along +z, its 60 degree view across a square picture.
struct PickingTest : testing::Test {
  void SetUp() override { Camera.SetPosition({0.0f, 0.0f, -10.0f}); }
  // Empty when no ray can be formed. The picture is 400 x 400, so pixel (200, 200) looks straight
  // ahead.
  std::optional<tRay> Ray(QPointF pixel) {
    return RayThroughPixel(Camera.ViewMatrix(), Camera.ProjectionMatrix(400, 400), {400, 400}, pixel);
  }
  // The position is relative to the parent. The returned reference lets a test compare addresses
  // with the picked object.
  tSphere& Ball(tSceneNode& parent, QVector3D at, float radius) {
    tSphere& ball = parent.AddNewChild<tSphere>();
    ball.SetPosition(at);
    ball.SetScaling({2 * radius, 2 * radius, 2 * radius});  // the unit shape has radius 0.5
    return ball;
  }
  tDummyNode Root;
  // Root must be declared first, since this initialiser adds the camera to it.
  tCamera& Camera = Root.AddNewChild<tCamera>();
};

TEST_F(PickingTest, RayRunsFromTheCameraThroughThePixel) {
  const std::optional<tRay> centre = Ray({200.0, 200.0});
  ASSERT_TRUE(centre);
  ExpectNear(centre->Direction, {0.0f, 0.0f, 1.0f}, 1e-5f);
  // The ray starts on the near plane, not at the camera itself.
  ExpectNear(centre->Origin, {0.0f, 0.0f, -10.0f + Camera.NearPlane}, 1e-4f);
  // The edges lie half the view angle off the axis; the picture's right is the camera's -x.
  const float half = static_cast<float>(qDegreesToRadians(Camera.ViewAngleDeg() / 2));
  // Half of the 60 degree view is 30 degrees, which gives about (-0.5, 0, 0.866) at the right
  // edge. In the next check, pixel row 0 is the top and so points to +y.
  ExpectNear(Ray({400.0, 200.0})->Direction, {-std::sin(half), 0.0f, std::cos(half)}, 1e-5f);
  ExpectNear(Ray({200.0, 0.0})->Direction, {0.0f, std::sin(half), std::cos(half)}, 1e-5f);
  // An empty picture has no pixels to look through and a view matrix of zeros cannot be inverted,
  // so both give no ray.
  EXPECT_FALSE(RayThroughPixel(Camera.ViewMatrix(), Camera.ProjectionMatrix(0, 0), {0, 0}, {0.0, 0.0}));
  EXPECT_FALSE(RayThroughPixel(QMatrix4x4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), Camera.ProjectionMatrix(4, 4), {4, 4}, {0.0, 0.0}));
}

TEST_F(PickingTest, RayMeetsAMeshWhereverItIsPlacedAndNotBehindItsOrigin) {
  const tMesh sphere = GenerateSphere({});
  const tRay ahead{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  struct tCase {
    const char* Name;
    QVector3D Centre;
    float Radius;
    std::optional<float> Distance;
  };
  // For a ball ahead, the distance is its centre less its radius, such as 20 - 6 = 14. With the
  // origin inside the ball, the ray meets the surface from within, and that counts as a hit at 2.
  const tCase cases[] = {
      {"ahead", {0.0f, 0.0f, 5.0f}, 1.0f, 4.0f},
      {"ahead, large", {0.0f, 0.0f, 20.0f}, 6.0f, 14.0f},
      {"off the ray", {3.0f, 0.0f, 5.0f}, 1.0f, std::nullopt},
      {"behind", {0.0f, 0.0f, -5.0f}, 1.0f, std::nullopt},
      {"round the origin: the far side", {0.0f, 0.0f, 0.0f}, 2.0f, 2.0f},
  };
  for (const tCase& c : cases) {
    QMatrix4x4 place;
    place.translate(c.Centre);
    // Called after translate but applied to the vertices first, so the ball grows about its own
    // centre. The factor is twice the radius because the generated sphere has radius 0.5.
    place.scale(2 * c.Radius);
    const std::optional<float> distance = RayHitsMesh(ahead, sphere, place);
    // Stops when only one side has a value, so both can be read below.
    ASSERT_EQ(distance.has_value(), c.Distance.has_value()) << c.Name;
    // The tessellated pole lies a little inside the true sphere.
    if (distance) {
      EXPECT_NEAR(*distance, *c.Distance, 0.02f * c.Radius) << c.Name;
    }
  }
  // A matrix of zeros collapses the mesh to nothing that could be hit.
  EXPECT_FALSE(RayHitsMesh(ahead, sphere, QMatrix4x4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)));
}

TEST_F(PickingTest, NearestVisibleAcceptedSurfaceIsPicked) {
  // The group's offset of 10 must reach the ball inside it, which sits at the group's own origin.
  tDummyNode& group = Root.AddNewChild<tDummyNode>();
  group.SetPosition({0.0f, 0.0f, 10.0f});
  tSphere& near = Ball(group, {0.0f, 0.0f, 0.0f}, 1.0f);
  tSphere& far = Ball(Root, {0.0f, 0.0f, 30.0f}, 3.0f);
  Ball(Root, {8.0f, 0.0f, 20.0f}, 1.0f);  // off to the side
  const tRay ray = *Ray({200.0, 200.0});

  std::optional<tSurfaceHit> hit = PickSurface(Root, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Object, &near);
  // The ball's front is at z = 10 - 1 = 9, which is 19 from the camera at -10. Distance counts
  // from the ray's origin, hence the near plane is taken off.
  EXPECT_NEAR(hit->Distance, 19.0f - Camera.NearPlane, 0.05f);

  // A rejected surface must not block the ray: the search goes on to the ball behind it.
  EXPECT_EQ(PickSurface(Root, ray, [&](const tMeshObject& o) { return &o != &near; })->Object, &far);
  group.Visible = false;  // hides its subtree
  EXPECT_EQ(PickSurface(Root, ray)->Object, &far);
  far.Visible = false;
  // The ball at the side is still visible, so this also shows that it lies off the ray.
  EXPECT_FALSE(PickSurface(Root, ray));
}

}  // namespace
