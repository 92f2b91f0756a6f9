// Clicking a part in the 3D view: the part under a pixel, seen from the starboard quarter.

#include <gtest/gtest.h>

#include "Camera.h"
#include "ShipPicking.h"
#include "ShipViewScene.h"
#include "TestShips.h"
#include "qvGLShip.h"

namespace {

// The ship with a square sail and a gaff sail, seen from 70 m off the starboard quarter.
struct ShipPickingTest : testing::Test {
  void SetUp() override {
    BuildSquareAndGaffShip(ship);
    square = ship.Sails[0].get();
    gaff = ship.Sails[1].get();
    view.ShipObject->AttachShip(ship);
    camera.SetAbsolutePosition(Absolute({65.0f, -50.0f, 12.0f}));
    camera.SetDirection(Absolute({15.0f, 0.0f, 12.0f}) - Absolute({65.0f, -50.0f, 12.0f}));
  }
  // A point of the ship (m, ship frame) in the scene's root frame.
  QVector3D Absolute(tVector model) const {
    return view.ShipObject->HeelFrame->LocalToAbsolute(view.ShipObject->ModelToScenePosition(model));
  }
  // The pixel where the camera shows a point of the ship.
  QPointF PixelOf(tVector model) const {
    const QVector3D ndc = (camera.ProjectionMatrix(Size.width(), Size.height()) * camera.ViewMatrix()).map(Absolute(model));
    return {(ndc.x() + 1.0) / 2 * Size.width(), (1.0 - ndc.y()) / 2 * Size.height()};
  }
  const tShipPart* Pick(tVector model) const { return PartUnderPixel(ship, view.Scene.Root(), camera, Size, PixelOf(model)); }

  tShipViewScene view;
  tWorld world;
  tShip ship{world};
  tSail* square = nullptr;
  tSail* gaff = nullptr;
  tCamera& camera = view.dcWorld.AddNewChild<tCamera>();
  const QSize Size{800, 600};
};

TEST_F(ShipPickingTest, PixelPicksThePartDrawnThere) {
  struct tCase {
    const char* Name;
    tVector At;  // m, ship frame
    const tShipPart* Expected;
  };
  const tCase cases[] = {
      {"the square sail beside the mast", {15.0f, -3.0f, 18.0f, 0.0f}, square},
      {"the mast above its sails", {15.0f, 0.0f, 23.5f, 0.0f}, ship.Masts.front().get()},
      {"the gaff sail", {11.0f, 0.0f, 9.0f, 0.0f}, gaff},
      {"the hull", {20.0f, -3.0f, 2.0f, 0.0f}, ship.Hull.get()},
      {"sky", {15.0f, 0.0f, 40.0f, 0.0f}, nullptr},
  };
  for (const tCase& c : cases) EXPECT_EQ(Pick(c.At), c.Expected) << c.Name;
}

TEST_F(ShipPickingTest, HiddenPartsAreNotPicked) {
  square->Enabled = false;
  view.ShipObject->UpdateParts();
  EXPECT_NE(Pick({15.0f, -3.0f, 18.0f, 0.0f}), square);
  EXPECT_EQ(PartUnderPixel(ship, view.Scene.Root(), camera, {}, {10.0, 10.0}), nullptr) << "an empty view";
}

}  // namespace
