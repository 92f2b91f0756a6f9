// The overlays of the 3D view: the option boxes, the cones, the centre markers, the head-up
// text, the trajectory, the sea grid and the sail colours by thrust.

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QSlider>
#include <cmath>

#include "InstrumentPanel.h"
#include "NeedleGauge.h"
#include "SceneViewer.h"
#include "ShipViewerFixture.h"

namespace {

// Drives the viewer window through its check boxes, sliders and actions, then compares scene
// nodes, panel lines and materials with the ship model behind them. Window tests begin with
// StartWithSample or StartWithDefaultShip, so the option boxes are in their start states, and one
// click then inverts a box. Where a test writes model fields directly, it calls UpdateInstruments,
// UpdatePose or the trajectory tick by hand before it looks at what should have followed. The
// thrust colours are tested as a plain function, without a window.
class OverlaysTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& StartWithSample(const QString& sample) {
    // The sample is copied under the start-up ship's name, so the copy must be there before
    // Start() looks for it.
    CopySample(sample, QStringLiteral("Knorr.ship"));
    return Start();
  }
  TdlgShipViewer& StartWithDefaultShip() {
    return Start();  // without a start-up ship: New ship, unasked
  }
  // Clicks just the boxes that differ from the wanted state: click() runs the same handlers as a
  // user's click, and a box already right is not toggled away.
  static void SetAllOptions(TdlgShipViewer& window, bool on) {
    for (QCheckBox* box : Options(window))
      if (box->isChecked() != on) box->click();
  }
  // ckInstruments and ckKnots are left out, so SetAllOptions leaves the panel and the speed unit
  // as they were.
  static QList<QCheckBox*> Options(TdlgShipViewer& window) {
    return {window.View().ckGravity, window.View().ckVelic,        window.View().ckLateral, window.View().ckSailThrust,
            window.View().ckWireFrame, window.View().ckSeaGrid,    window.View().ckHUD,     window.View().ckTrajectory,
            window.View().ckVelocity, window.View().ckAcceleration, window.View().ckWind,   window.View().ckAppWind};
  }
};

// Box is the object name by which the check box is looked up; Caption includes the & that marks
// the mnemonic.
struct tOptionCase {
  const char* Box;
  const char* Caption;
  bool Checked;
};

// OverlaysTest already derives from the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class OptionBoxTest : public OverlaysTest, public ::testing::WithParamInterface<tOptionCase> {};

}  // namespace

TEST_P(OptionBoxTest, HasItsCaptionAndStartState) {
  TdlgShipViewer& window = StartWithDefaultShip();
  // Looked up by object name from the window down, so a renamed box yields null and the assertion
  // below stops the test before it is dereferenced.
  const auto* box = window.findChild<QCheckBox*>(QString::fromLatin1(GetParam().Box));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8(GetParam().Caption));
  EXPECT_EQ(box->isChecked(), GetParam().Checked);
  EXPECT_EQ(box->parentWidget(), static_cast<QWidget*>(window.View().grpOptions));
}

// These start states are relied on elsewhere in the file: a single click turns ckHUD and ckVelic
// on, but ckSailThrust, ckTrajectory and ckKnots off.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionBoxTest,
    ::testing::Values(tOptionCase{"ckGravity", "&Gravity centre", false}, tOptionCase{"ckVelic", "Veli&c centre", false},
                      tOptionCase{"ckLateral", "&Lateral resistance", false},
                      tOptionCase{"ckSailThrust", "Sail t&hrust", true}, tOptionCase{"ckWireFrame", "Wire &frame", false},
                      tOptionCase{"ckSeaGrid", "Sea &grid", true}, tOptionCase{"ckHUD", "&HUD", false},
                      tOptionCase{"ckTrajectory", "&Trajectory", true},
                      tOptionCase{"ckVelocity", "&Velocity vector", false},
                      tOptionCase{"ckAcceleration", "A&cceleration vec.", false},
                      tOptionCase{"ckWind", "Wind vector", false}, tOptionCase{"ckAppWind", "Apparent wind vec.", true},
                      tOptionCase{"ckInstruments", "&Instruments", true},
                      tOptionCase{"ckKnots", "Speeds in &knots", true}));

// Needs a ship with sails: without sail area the velic marker stays hidden even when its box is
// checked, and the comparison would fail.
TEST_F(OverlaysTest, EachBoxShowsItsObject) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  tShipViewScene& scene = window.View().GLScene1;
  // The acceleration box belongs to conForce. ckSailThrust and ckWireFrame have no pair here
  // because they change materials, not the visibility of a node.
  const std::vector<std::pair<QCheckBox*, const tSceneNode*>> pairs = {
      {window.View().ckGravity, &scene.ptGravity},  {window.View().ckVelic, &scene.ptVelic},   {window.View().ckLateral, &scene.ptLateral},
      {window.View().ckSeaGrid, &scene.xyzSea},     {window.View().ckHUD, &scene.hudHUD},      {window.View().ckTrajectory, &scene.linTrajectory},
      {window.View().ckVelocity, &scene.conVelocity}, {window.View().ckAcceleration, &scene.conForce},
      {window.View().ckWind, &scene.conWind},       {window.View().ckAppWind, &scene.conAppWind}};
  // Compared before and after the click, so both states of each box are covered whichever one it
  // starts in.
  for (const auto& [box, node] : pairs) {
    EXPECT_EQ(node->Visible, box->isChecked()) << box->objectName().toStdString();
    box->click();
    EXPECT_EQ(node->Visible, box->isChecked()) << box->objectName().toStdString();
  }
}

TEST_F(OverlaysTest, WithEveryOptionOffOnlyTheGaugeFollows) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  SetAllOptions(window, false);
  tShipViewScene& scene = window.View().GLScene1;
  // Text, heights and force are saved after the options go off and before the model changes, so
  // any later difference comes from UpdateInstruments.
  const QString hud = scene.hudHUD.Text;
  const float heights[] = {scene.conVelocity.Height(), scene.conForce.Height(), scene.conWind.Height(),
                           scene.conAppWind.Height()};
  const tVector force = window.Document().Ship()->TotalForce;
  // A velocity cone that still followed would show: the length is the root of 10, about 3.16, and
  // three times that is about 9.49.
  window.Document().Ship()->Velocity = {3.0f, 1.0f, 0.0f, 0.0f};
  window.Document().Ship()->YawRate = -0.5 * Pi / 180;
  window.View().UpdateInstruments();
  // The rudder gauge has no option box, so it must follow the yaw rate even now. The model holds
  // the rate in radians, hence the conversion above.
  EXPECT_EQ(window.Simulation().ggRudderFeedback->Progress(), 400);
  EXPECT_EQ(scene.hudHUD.Text, hud);
  EXPECT_EQ(scene.conVelocity.Height(), heights[0]);
  EXPECT_EQ(scene.conForce.Height(), heights[1]);
  EXPECT_EQ(scene.conWind.Height(), heights[2]);
  EXPECT_EQ(scene.conAppWind.Height(), heights[3]);
  EXPECT_EQ(window.Document().Ship()->TotalForce, force);  // no forces computed
}

// The panel reads the model's state after each change and frame, in the unit chosen, with the
// simulated time since Reset.
TEST_F(OverlaysTest, TheInstrumentPanelShowsTheModelsStateInTheChosenUnit) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  const tInstrumentPanel& panel = *window.View().pnlInstruments;
  // isVisibleTo asks whether the panel would show if its parent did, so the answer does not depend
  // on the window itself being on screen.
  EXPECT_TRUE(panel.isVisibleTo(window.View().glsViewer));
  window.Simulation().tbHeading->setValue(90);
  window.Simulation().tbSpeedX->setValue(5);
  // Gives the first panel line that begins with the label, or an empty string when none does, so a
  // missing line fails the comparison instead of crashing.
  const auto line = [&panel](const char* start) {
    for (const QString& text : panel.Lines())
      if (text.startsWith(QLatin1String(start))) return text;
    return QString();
  };
  EXPECT_EQ(line("HDG"), QStringLiteral("HDG   90\u00B0   COG   90\u00B0"));
  // 5 * 3600 / 1852 = 9.719, rounded to 9.72 and right-aligned in six characters.
  EXPECT_EQ(line("STW"), QStringLiteral("STW   9.72 kn"));  // 5 m/s
  window.View().ckKnots->click();
  EXPECT_EQ(line("STW"), QStringLiteral("STW   5.00 m/s"));
  EXPECT_EQ(line("t ="), QStringLiteral("t =      0.00 s"));
  window.Simulation().acStep->trigger();
  window.Simulation().acStep->trigger();
  // Two steps together advance the simulated time by one second.
  EXPECT_EQ(line("t ="), QStringLiteral("t =      1.00 s"));
  const tShip& ship = *window.Document().Ship();
  // The steps may have changed the speed from 5 m/s, so the expected number is taken from the
  // model and formatted with the same width of six and two decimals.
  EXPECT_EQ(line("STW"), QStringLiteral("STW %1 m/s").arg(ship.Velocity.x, 6, 'f', 2));
  window.Simulation().acReset->trigger();
  EXPECT_EQ(line("t ="), QStringLiteral("t =      0.00 s"));
  window.View().ckInstruments->click();
  EXPECT_FALSE(panel.isVisibleTo(window.View().glsViewer));
}

// A zero vector has no direction, so this also guards against a height spoilt by dividing by its
// length: EXPECT_EQ fails on NaN.
TEST_F(OverlaysTest, AtRestInACalmEveryConeHasHeightZero) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  SetAllOptions(window, true);
  for (const tCone* cone : {&window.View().GLScene1.conVelocity, &window.View().GLScene1.conForce, &window.View().GLScene1.conWind,
                            &window.View().GLScene1.conAppWind})
    EXPECT_EQ(cone->Height(), 0.0f);
}

// The sliders give round lengths: speed 2 must become height 6, and wind 8 must become height 24.
TEST_F(OverlaysTest, ConesPointAlongTheirVectorsWithThreeTimesTheirLength) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  SetAllOptions(window, true);
  window.Simulation().tbHeading->setValue(90);
  window.Simulation().tbWindDir->setValue(0);
  window.Simulation().tbWindSpeed->setValue(8);
  window.Simulation().tbSpeedX->setValue(2);
  tShipViewScene& scene = window.View().GLScene1;
  EXPECT_FLOAT_EQ(scene.conVelocity.Height(), 6.0f);
  // The length of the difference is compared with a small tolerance, because the direction comes
  // from rounded floating-point arithmetic.
  EXPECT_NEAR((scene.conVelocity.Up() - QVector3D(0, 0, 1)).length(), 0.0f, 1e-5f);  // forward is scene +z
  EXPECT_FLOAT_EQ(scene.conWind.Height(), 24.0f);
  // Wind towards world +x, seen from a ship heading world +y, blows towards its starboard side
  // (model -y), which is scene -x in the ship object's frame.
  const QVector3D wind = scene.conWind.Up();
  EXPECT_NEAR(wind.x(), -1.0f, 1e-4f);
  EXPECT_NEAR(wind.z(), 0.0f, 1e-4f);
  const tVector apparent = window.Document().Ship()->ApparentWind;
  // Just the horizontal components count towards the height; a vertical part of the apparent wind
  // would not lengthen the cone.
  EXPECT_NEAR(scene.conAppWind.Height(), 3 * std::hypot(apparent.x, apparent.y), 1e-4);
}

// Model axes map to scene axes as (x, y, z) to (y, z, x): a model point (1, 2, 3) lies at scene
// (2, 3, 1). Height is therefore the middle scene coordinate.
TEST_F(OverlaysTest, MarkersStandOnTheCentresAndConesAtTwiceTheVelicHeight) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  const tShip& ship = *window.Document().Ship();
  tShipViewScene& scene = window.View().GLScene1;
  const tVector velic = ship.GetVelicCentre();
  EXPECT_EQ(scene.ptGravity.Positions()[0], QVector3D(ship.GravityCentre.y, ship.GravityCentre.z, ship.GravityCentre.x));
  EXPECT_EQ(scene.ptVelic.Positions()[0], QVector3D(velic.y, velic.z, velic.x));
  EXPECT_EQ(scene.conWind.Position(), QVector3D(0, 2 * velic.z, 0));
  EXPECT_EQ(scene.conVelocity.Position(), QVector3D(0, 2 * velic.z, 0));
  // The force cone stands 0.25 above the others, so it does not start from the same point as the
  // velocity cone.
  EXPECT_EQ(scene.conForce.Position(), QVector3D(0, 2 * velic.z + 0.25f, 0));
}

// Mend: a ship without sail area has no velic centre; its marker stays hidden and the cones
// stand at twice the height of the centre of gravity.
TEST_F(OverlaysTest, WithoutSailsTheVelicMarkerHidesAndTheConesStandOnGravity) {
  TdlgShipViewer& window = StartWithDefaultShip();
  ASSERT_EQ(window.Document().Ship()->SailCount(), 0);
  // The box starts unchecked, so this click asks for the marker; that it stays hidden is then due
  // to the missing sails.
  window.View().ckVelic->click();
  tShipViewScene& scene = window.View().GLScene1;
  EXPECT_FALSE(scene.ptVelic.Visible);
  // Even while hidden the marker needs a finite position: a centre averaged over zero sail area
  // would be 0 / 0, which is NaN.
  EXPECT_TRUE(std::isfinite(scene.ptVelic.Positions()[0].y()));
  const float gravityHeight = window.Document().Ship()->GravityCentre.z;
  EXPECT_EQ(scene.conAppWind.Position(), QVector3D(0, 2 * gravityHeight, 0));

  // A ship with sails shows it again.
  Load(CopySample(QStringLiteral("Cog.ship")));
  // The box has not been clicked again, so loading a ship must itself decide anew whether the
  // marker shows.
  EXPECT_TRUE(scene.ptVelic.Visible);
}

// Each column gets a distinct value, so a swapped pair would be noticed: Rot takes yaw rate and
// heading, Heel takes roll rate and heel angle, all converted from radians to degrees.
TEST_F(OverlaysTest, TheHeadUpTextHasItsFiveLines) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  window.View().ckHUD->click();
  tShip& ship = *window.Document().Ship();
  ship.Velocity = {1.5f, -2.25f, 0.0f, 0.0f};
  ship.YawRate = 2.0 * Pi / 180;
  ship.RollRate = -1.0 * Pi / 180;
  // -0.0002 rounds to zero at three decimals, and -300 needs eight characters with three decimals
  // in a field of seven; these are the two edge cases checked in the position line.
  ship.WorldPosition = {-0.0002f, -300.0f, ship.WorldPosition.z, 1.0f};
  ship.SetHeadingDeg(45.0);
  ship.Heel = 10.0 * Pi / 180;
  window.View().UpdateInstruments();

  const QString text = window.View().GLScene1.hudHUD.Text;
  const QStringList lines = text.split(QChar(13));
  ASSERT_EQ(lines.size(), 6);  // each line ends in a carriage return
  EXPECT_EQ(lines[5], QString());
  const QString point = QLocale::system().decimalPoint();
  // Expected texts are written with a point and converted to the system's decimal sign, so the
  // test passes under a locale with a decimal comma too.
  const auto numbers = [&](QString s) { return s.replace(QLatin1Char('.'), point); };
  EXPECT_EQ(lines[0], QStringLiteral("                 X       Y       Rot     Heel"));
  EXPECT_EQ(lines[1], numbers(QStringLiteral("Speed       :   1.500  -2.250   2.000  -1.000")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Acceleration: "))) << lines[2].toStdString();
  // The label with its colon takes 13 characters and each of the four columns takes 8, a space and
  // a field of 7, so 45 in all. The numbers depend on computed forces, so only the layout is
  // checked.
  EXPECT_EQ(lines[2].size(), 13 + 4 * 8);
  // Read after UpdateInstruments, so it is compared with the text made from the same state.
  const tVector apparent = ship.ApparentWind;
  EXPECT_EQ(lines[3], numbers(QString::asprintf("Apparnt wind: %7.3f %7.3f", apparent.x, apparent.y)));
  // Mend: "-300.000" overflowed its field and pushed the columns; a tiny negative showed "-0.000".
  EXPECT_EQ(lines[4], numbers(QStringLiteral("Position    :   0.000 -300.00  45.000  10.000")));
  EXPECT_EQ(window.View().GLScene1.hudHUD.FontFamily, QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(window.View().GLScene1.hudHUD.FontPixelSize, 11);
}

TEST_F(OverlaysTest, TheTrajectoryKeepsTheLatestFiveHundredPoints) {
  TdlgShipViewer& window = StartWithDefaultShip();
  tLines& line = window.View().GLScene1.linTrajectory;
  // The tick is called by hand here and below, so points are recorded without waiting for the real
  // timer.
  window.Simulation().TimerTrajectoryTimer();  // stopped: nothing recorded
  EXPECT_EQ(line.NodeCount(), 0);
  window.Simulation().acRunExecute();
  // x runs from 0 to 500, which is 501 points, one more than the line may hold.
  for (int i = 0; i < 501; ++i) {
    window.Document().Ship()->WorldPosition.x = static_cast<float>(i);
    // The scene object must be moved to the model's new position before the tick. Model x becomes
    // scene z, which is why the ends are checked by z below.
    window.View().ShipObject->UpdatePose();
    window.Simulation().TimerTrajectoryTimer();
    ASSERT_LE(line.NodeCount(), tShipView::MaxTrajectoryPoints);
  }
  EXPECT_EQ(line.NodeCount(), 500);
  EXPECT_EQ(line.Nodes().front().z(), 1.0f);  // point 0 went with the 501st
  EXPECT_EQ(line.Nodes().back().z(), 500.0f);

  // Unchecking empties it; checked again, the next tick starts a new line.
  window.View().ckTrajectory->click();
  EXPECT_EQ(line.NodeCount(), 0);
  EXPECT_FALSE(line.Visible);
  // The simulation is still running, so it is the unchecked box alone that keeps this tick from
  // adding a point.
  window.Simulation().TimerTrajectoryTimer();
  EXPECT_EQ(line.NodeCount(), 0);
  window.View().ckTrajectory->click();
  window.Simulation().TimerTrajectoryTimer();
  EXPECT_EQ(line.NodeCount(), 1);
  EXPECT_TRUE(line.Visible);
}

// Two calls share the work: the trajectory tick moves the grid in x and z once the ship is far
// enough away, and RefreshOverlays sets its height from the camera. Neither may undo what the
// other did.
TEST_F(OverlaysTest, TheSeaGridFollowsAFarShipAndDropsUnderAHighCamera) {
  TdlgShipViewer& window = StartWithDefaultShip();
  tXYZGrid& sea = window.View().GLScene1.xyzSea;
  window.Simulation().acRunExecute();
  window.Document().Ship()->WorldPosition.x = 89.0f;
  window.View().ShipObject->UpdatePose();
  window.Simulation().TimerTrajectoryTimer();
  // At 89 the grid stays where it is and at 95 it jumps, so the distance that triggers the move
  // lies between the two.
  EXPECT_EQ(sea.Position(), QVector3D(0, 0, 0));
  window.Document().Ship()->WorldPosition.x = 95.0f;
  window.View().ShipObject->UpdatePose();
  window.Simulation().TimerTrajectoryTimer();
  // Under the ship at the water line (mend: it went down to the ship's origin, below it).
  const QVector3D ship = window.View().ShipObject->Position();
  EXPECT_EQ(sea.Position(), QVector3D(ship.x(), 0.0f, ship.z()));

  window.View().RefreshOverlays();
  EXPECT_EQ(sea.Position().y(), 0.0f);
  window.View().GLScene1.dcCamFree.SetPosition(0.0f, 150.0f, 0.0f);
  window.View().RefreshOverlays();
  // A camera at height 150 puts the grid at -50, while one at exactly 100 leaves it at 0, as the
  // last check shows.
  EXPECT_EQ(sea.Position().y(), -50.0f);
  EXPECT_EQ(sea.Position().z(), window.View().ShipObject->Position().z());  // x and z stay
  // A jump under the high camera keeps the grid lowered.
  window.Document().Ship()->WorldPosition.x = 190.0f;
  // The grid now stands at 95, so a ship at 190 is 95 away from it, the same distance that caused
  // the first jump.
  window.View().ShipObject->UpdatePose();
  window.Simulation().TimerTrajectoryTimer();
  EXPECT_EQ(sea.Position().x(), window.View().ShipObject->Position().x());
  EXPECT_EQ(sea.Position().y(), -50.0f);
  window.View().GLScene1.dcCamFree.SetPosition(0.0f, 100.0f, 0.0f);  // the camera at 100: not above
  window.View().RefreshOverlays();
  EXPECT_EQ(sea.Position().y(), 0.0f);
}

struct tThrustCase {
  double Thrust;
  tColor Colour;
};

class ThrustColourTest : public ::testing::TestWithParam<tThrustCase> {};

TEST_P(ThrustColourTest, GreenAheadRedAsternFullAtTen) {
  EXPECT_EQ(SailThrustColour(GetParam().Thrust), GetParam().Colour);
}

// The strength is the thrust divided by 10, held at 1: 5 gives 0.5 green, -2.5 gives 0.25 red, and
// -20 gives full red rather than 2. Infinity is held at full green, and NaN must give black
// instead of spreading into the colour.
INSTANTIATE_TEST_SUITE_P(Thrusts, ThrustColourTest,
                         ::testing::Values(tThrustCase{5.0, {0.0f, 0.5f, 0.0f, 0.0f}},
                                           tThrustCase{-20.0, {1.0f, 0.0f, 0.0f, 0.0f}},
                                           tThrustCase{0.0, {0.0f, 0.0f, 0.0f, 0.0f}},
                                           tThrustCase{10.0, {0.0f, 1.0f, 0.0f, 0.0f}},
                                           tThrustCase{-2.5, {0.25f, 0.0f, 0.0f, 0.0f}},
                                           tThrustCase{NAN, {0.0f, 0.0f, 0.0f, 0.0f}},
                                           tThrustCase{INFINITY, {0.0f, 1.0f, 0.0f, 0.0f}}));

TEST_F(OverlaysTest, SailsShowTheirThrustUnlitAndGetTheirClothBackWhenSwitchedOff) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  window.Simulation().tbWindSpeed->setValue(8);
  window.Simulation().tbWindDir->setValue(0);  // from astern
  tGLShip& object = *window.View().ShipObject;
  // The loop uses one index for both lists, so a difference in length must stop the test here.
  ASSERT_EQ(object.SailObjects.size(), window.Document().Ship()->Sails.size());
  bool someThrust = false;
  for (std::size_t i = 0; i < object.SailObjects.size(); ++i) {
    const tPolygon& sail = *object.SailObjects[i];
    // A null library material means the sail is drawn with its own Material, whose colour can
    // differ from sail to sail.
    EXPECT_EQ(sail.LibMaterial(), nullptr);
    EXPECT_TRUE(sail.Material.Unlit);
    EXPECT_EQ(sail.Material.Front.Diffuse, SailThrustColour(window.Document().Ship()->Sails[i]->Thrust));
    EXPECT_EQ(sail.Material.Back.Diffuse, sail.Material.Front.Diffuse);
    someThrust = someThrust || window.Document().Ship()->Sails[i]->Thrust > 0.1;
  }
  // Without at least one pulling sail, all the colours could be black and the comparisons above
  // would prove little.
  EXPECT_TRUE(someThrust);

  window.View().ckSailThrust->click();
  // The sails are fetched again through the window, so the check does not depend on the objects
  // held before the click.
  for (const tPolygon* sail : window.View().ShipObject->SailObjects) {
    ASSERT_NE(sail->LibMaterial(), nullptr);
    EXPECT_EQ(sail->LibMaterial()->Name, "matSail");
  }
}

TEST_F(OverlaysTest, WireFrameDrawsGreenEdgesWhileTheSailsKeepTheirThrustFill) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  // The rudder is turned before the wire frame is switched on, so the last check can tell whether
  // the angle survives the change.
  window.Simulation().tbRudder->setValue(20);
  window.View().ckWireFrame->click();
  const tGLShip& object = *window.View().ShipObject;
  EXPECT_EQ(object.HullObject->LibMaterial()->Name, "matGreenWire");
  EXPECT_EQ(object.RudderObject->LibMaterial()->Name, "matGreenWire");
  for (const tCylinder* mast : object.MastObjects) EXPECT_EQ(mast->LibMaterial()->Name, "matGreenWire");
  for (const tPolygon* sail : object.SailObjects) {
    // The thrust box starts checked, so the sails keep their own filled material while hull,
    // rudder and masts take the shared wire material.
    EXPECT_EQ(sail->LibMaterial(), nullptr);
    EXPECT_EQ(sail->Material.PolygonMode, tPolygonMode::Fill);
  }
  EXPECT_EQ(object.RudderObject->TurnAngle(), 20.0);  // rebuilt objects keep the rudder angle
}
