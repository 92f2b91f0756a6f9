// velaquin-cli render: draws sample ships to PNG files under a display (ctest runs it under
// xvfb-run with Mesa's software renderer) and checks the colours where hull, sails and sky are.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <memory>

#include "CliTestSupport.h"
#include "OffscreenRenderer.h"
#include "Situation.h"
#include "ShipFile.h"
#include "ShipViewScene.h"

namespace {

const QString ShipsDir = VELAQUIN_SOURCE_DIR "/ships/";

bool IsWood(const QColor& c) { return c.red() > 60 && c.red() > c.green() + 15 && c.green() > c.blue() + 10; }
bool IsSail(const QColor& c) {
  return c.red() > 120 && std::abs(c.red() - c.green()) <= 12 && std::abs(c.green() - c.blue()) <= 12;
}
bool IsNavy(const QColor& c) { return c.red() <= 2 && c.green() <= 2 && std::abs(c.blue() - 128) <= 2; }
bool IsGreenWire(const QColor& c) { return c.red() <= 10 && std::abs(c.green() - 128) <= 10 && c.blue() <= 10; }

// Where a ship-frame point appears in the picture the command draws, found by building the same
// view: the ship at heading 180 seen by the tracking camera, which then has the sun behind it.
class tProjection {
 public:
  tProjection(const QString& shipFile, QSize size) : mSize(size), mShip(mWorld) {
    mShip.LoadFromFile(shipFile.toStdString());
    ApplySituation(mShip, tSituation{.HeadingDeg = 180.0});
    mView.ShipObject->AttachShip(mShip);
    mView.AttachCameras();
  }
  const tShip& Ship() const { return mShip; }
  QPoint Pixel(const tVector& shipPoint) const {
    const QVector3D scene = mView.ShipObject->HeelFrame->LocalToAbsolute(mView.ShipObject->ModelToScenePosition(shipPoint));
    const tCamera& camera = mView.camTracking;
    const QVector3D ndc = (camera.ProjectionMatrix(mSize.width(), mSize.height()) * camera.ViewMatrix()).map(scene);
    return {static_cast<int>((ndc.x() + 1) / 2 * mSize.width()), static_cast<int>((1 - ndc.y()) / 2 * mSize.height())};
  }

 private:
  QSize mSize;
  tWorld mWorld;
  tShip mShip;
  tShipViewScene mView;
};

// A point on the port side of the hull at mid-length, just inside the planking.
tVector PortSide(const tShip& ship) {
  const tHull& hull = *ship.Hull;
  return {static_cast<float>(hull.Length / 2), static_cast<float>(0.85 * hull.Beam / 2), static_cast<float>(0.8 * hull.Height), 0};
}

// A point of the sail off its centre line, clear of the mast behind it.
tVector OnSail(const tSail& sail) {
  const auto& k = sail.Corners;
  return (k[0] + k[2]) * 0.35f + (k[1] + k[3]) * 0.15f;
}

int CountPixels(const QImage& image, QRect area, bool (*test)(const QColor&)) {
  area = area.intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

class RenderCommandTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      GTEST_SKIP() << tOffscreenRenderer::DisplayProblem().toStdString();
  }

  QImage Render(const QString& ship, QStringList options) {
    const QString out = mFolder.Path("ship.png");
    const tCliRun run = RunTool(QStringList{"render", ship, "-o", out} + options);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    QImage image(out);
    EXPECT_FALSE(image.isNull());
    return image;
  }

  tTestFolder mFolder;
};

}  // namespace

TEST_P(RenderCommandTest, HullSailsAndSkyShowTheirColours) {
  const QString ship = ShipsDir + GetParam();
  const QImage image = Render(ship, {"--camera", "tracking", "--heading", "180"});
  ASSERT_EQ(image.size(), QSize(763, 655));
  const tProjection projection(ship, image.size());

  const QPoint hull = projection.Pixel(PortSide(projection.Ship()));
  EXPECT_TRUE(IsWood(image.pixelColor(hull))) << image.pixelColor(hull).name().toStdString() << " at " << hull.x()
                                              << "," << hull.y();
  int sailsSeen = 0;
  for (const auto& sail : projection.Ship().Sails) {
    if (sail->Area < 20.0) continue;  // small sails may hide behind others
    const QPoint p = projection.Pixel(OnSail(*sail));
    if (!image.rect().contains(p)) continue;
    EXPECT_TRUE(IsSail(image.pixelColor(p))) << sail->Name << ": " << image.pixelColor(p).name().toStdString();
    ++sailsSeen;
  }
  EXPECT_GT(sailsSeen, 0);
  EXPECT_GT(CountPixels(image, QRect(0, 0, image.width(), 40), IsNavy), image.width() * 5);  // sky above
}

TEST_P(RenderCommandTest, WireFrameDrawsGreenEdges) {
  const QString ship = ShipsDir + GetParam();
  const QImage image = Render(ship, {"--camera", "tracking", "--heading", "180", "--wireframe"});
  const tProjection projection(ship, image.size());
  const QPoint hull = projection.Pixel(PortSide(projection.Ship()));
  EXPECT_GT(CountPixels(image, QRect(hull - QPoint(40, 40), QSize(80, 80)), IsGreenWire), 20);
  EXPECT_EQ(CountPixels(image, image.rect(), IsWood), 0);
}

INSTANTIATE_TEST_SUITE_P(SampleShips, RenderCommandTest, testing::Values("Knorr.ship", "Frigate.ship"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST(RenderCommandOptionsTest, EveryCameraAndSize) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) GTEST_SKIP();
  tTestFolder folder;
  for (const char* camera : {"free", "tracking", "onboard"}) {
    const QString out = folder.Path(QString("%1.png").arg(camera));
    const tCliRun run = RunTool({"render", ShipsDir + "Knorr.ship", "-o", out, "--camera", camera, "--width", "320",
                                 "--height", "200", "--heel", "10", "--rudder", "20", "--trim", "0:30"});
    EXPECT_EQ(run.ExitCode, 0) << camera << ": " << run.Err;
    EXPECT_EQ(QImage(out).size(), QSize(320, 200)) << camera;
  }
}

TEST(RenderCommandOptionsTest, BadUsageWritesNothing) {
  tTestFolder folder;
  const QString out = folder.Path("out.png");
  const QString knorr = ShipsDir + "Knorr.ship";
  const QStringList cases[] = {
      {"render", knorr},                                    // no output
      {"render", knorr, "-o", out, "--camera", "aloft"},    // unknown camera
      {"render", knorr, "-o", out, "--width", "0"},         // no pixels
      {"render", knorr, "-o", out, "--heading", "north"},   // not a number
      {"render", knorr, "-o", out, "--trim", "7:10"},       // no such sail group
      {"render", knorr, "-o", out, "--trim", "0"},          // not GROUP:DEG
      {"render", "-o", out},                                // no ship
  };
  for (const QStringList& arguments : cases) {
    const tCliRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString() << ": " << run.Err;
    EXPECT_FALSE(QFile::exists(out)) << arguments.join(' ').toStdString();
  }
  const tCliRun missing = RunTool({"render", folder.Path("none.ship"), "-o", out});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_FALSE(QFile::exists(out));
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Qt's platform plugin would end the process without a display: the drawing tests skip instead.
  std::unique_ptr<QCoreApplication> app;
  if (tOffscreenRenderer::DisplayProblem().isEmpty())
    app = std::make_unique<QGuiApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
