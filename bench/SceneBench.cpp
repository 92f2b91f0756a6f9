// One rendered frame of a large ship at the window's default view size (763 x 655), drawn
// offscreen with the same routine as the 3D view, while the ship moves as in a simulation
// frame; and the pose update alone. Counts the heap allocations per frame.
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).
// `scene_bench --write_png=FILE` also writes the measured frame, to see what is measured.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "Scene3D.h"


namespace {

// --- A full-rigged ship of 30 parts (hull, rudder, 7 masts, 21 sails) in the window's scene

struct tShipScene {
  tScene Scene;
  // Build fills the pointers with nodes in the tree under Scene.Root(); until then they are null.
  tDummyNode* World = nullptr;
  tDummyNode* Ship = nullptr;
  tDummyNode* HeelFrame = nullptr;
  tCamera* Camera = nullptr;
  int Parts = 0;
};

void Build(tShipScene& s) {
  tMaterialLibrary& library = s.Scene.AddMaterialLibrary("ShipMaterials");
  tMaterial& wood = library.AddMaterial("matWood");
  wood.Front.Diffuse = wood.Front.Ambient = {0.52f, 0.37f, 0.26f, 1};
  tMaterial& cloth = library.AddMaterial("matSail");
  // The back face is coloured too, because a sail is a flat polygon that can be seen from either
  // side.
  cloth.Front.Diffuse = cloth.Front.Ambient = cloth.Back.Diffuse = cloth.Back.Ambient = {
      0.9f, 0.9f, 0.9f, 1};

  s.World = &s.Scene.Root().AddNewChild<tDummyNode>();
  tDirectionalLight& sun = s.World->AddNewChild<tDirectionalLight>();
  sun.SetDirection({-1, 1, 1});
  tXYZGrid& sea = s.World->AddNewChild<tXYZGrid>();
  sea.SetSampling({-100, 100, 5}, {-100, 100, 1});
  sea.SetLineColor({0.439216f, 0.576471f, 0.858824f, 1});
  tLines& trajectory = s.World->AddNewChild<tLines>();
  trajectory.SetLineColor({1, 0, 0, 1});
  trajectory.LineWidth = 3;
  trajectory.SetNodeMarker(tNodeMarker::Axes, 3);
  // A fixed trail of 100 nodes from z = 0 to -495, at the height UpdatePose gives the ship. It
  // does not grow during a run, so its cost stays the same from frame to frame.
  for (int i = 0; i < 100; ++i) trajectory.AddNode({0, -2.5f, -5.0f * float(i)});

  s.Ship = &s.World->AddNewChild<tDummyNode>();
  const float length = 40, beam = 10, height = 5;
  s.HeelFrame = &s.Ship->AddNewChild<tDummyNode>();
  // Parts are placed from z = 0 at the stern to z = 40 at the bow. The shift of -20 brings
  // mid-length onto the origin of Ship, so the ship turns about its middle.
  s.HeelFrame->SetPosition(0, 0, -length / 2);
  tDummyNode& body = s.HeelFrame->AddNewChild<tDummyNode>();
  // The camera hangs below HeelFrame, so it moves, turns and rolls with the ship.
  s.Camera = &body.AddNewChild<tCamera>();
  s.Camera->SetPosition(10, 10, -15);
  s.Camera->SetTargetObject(s.Ship);
  const tColor markerColours[] = {{1, 0, 0, 1}, {1, 1, 1, 1}, {0.75f, 0.85f, 0.85f, 1}};
  for (int i = 0; i < 3; ++i) {
    tPoints& marker = body.AddNewChild<tPoints>();
    marker.AddPoint({0, 3.0f + float(i), 18.0f + 2.0f * float(i)});
    marker.SetColors({markerColours[i]});
    marker.Size = 10;
    marker.Style = tPointStyle::Round;
  }
  const tColor coneColours[] = {{1, 0, 0, 1}, {0.6f, 0.8f, 0.2f, 1}, {0, 1, 1, 1}, {1, 0.5f, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    // The cones are children of Ship, not of HeelFrame: they turn with the ship but do not roll
    // with it.
    tCone& cone = s.Ship->AddNewChild<tCone>();
    cone.SetTessellation(6, 1, true);
    cone.SetBottomRadius(0.2f);
    cone.SetHeight(3.0f + float(i));
    cone.SetPosition(0, 30, 0);
    cone.SetUp({float(i) - 1.5f, 0.3f, 1});
    cone.Material.Unlit = true;
    cone.Material.Front.Diffuse = coneColours[i];
  }
  tHUDText& hud = s.Scene.Root().AddNewChild<tHUDText>();
  hud.Text = "                 X       Y       Rot     Heel\r"
             "Speed       :   4.000   0.250   1.000   0.500\r"
             "Acceleration:   0.010   0.000   0.000   0.000\r"
             "Apparnt wind:  -8.000   3.000\r"
             "Position    :  12.000  -3.000  30.000  10.000\r";
  hud.Color = hud.ModulateColor = {0, 1, 0, 1};

  tSphere& hull = s.HeelFrame->AddNewChild<tSphere>();
  tSphereShape hullShape;
  // Cutting at 0 degrees keeps the lower half of the sphere, which is why the scaling below takes
  // twice the height and the centre sits at y = 5, where the lower masts start.
  hullShape.TopDeg = 0;
  hullShape.TopCap = true;
  hull.SetShape(hullShape);
  hull.SetScaling({beam, 2 * height, length});
  hull.SetPosition(0, height, length / 2);
  hull.SetLibMaterial(library, "matWood");
  tPolygon& rudder = s.HeelFrame->AddNewChild<tPolygon>();
  rudder.SetNodes({{0, 0, 0.15f}, {0, 1.1f * height, 0}, {0, 0, -3}});
  rudder.SetLibMaterial(library, "matWood");
  rudder.SetTurnAngle(10);
  // Hull and rudder; the mast loop adds 7 and addSail 21, which makes 30.
  s.Parts = 2;

  struct tMastSpec { float z, y, length, angleDeg; };
  // The y of an upper mast is the top of the one below it: 5 + 18 = 23, 5 + 22 = 27, 5 + 20 = 25.
  // The last entry is the bowsprit.
  const tMastSpec masts[] = {{8, 5, 18, 90},  {20, 5, 22, 90}, {31, 5, 20, 90}, {8, 23, 12, 90},
                             {20, 27, 14, 90}, {31, 25, 13, 90}, {38, 5, 14, 15}};
  for (const tMastSpec& m : masts) {
    tCylinder& mast = s.HeelFrame->AddNewChild<tCylinder>();
    tCylinderShape shape;
    shape.BottomRadius = shape.TopRadius = 0.25f;
    shape.Height = m.length;
    shape.Slices = 6;
    shape.Stacks = 2;
    shape.BottomCap = false;
    shape.Alignment = tCylinderAlignment::Bottom;
    mast.SetShape(shape);
    mast.SetPosition(0, m.y, m.z);
    // An upright mast, at 90 degrees, needs no pitch; the bowsprit at 15 gets -75.
    mast.SetPitchAngle(m.angleDeg - 90);
    mast.SetLibMaterial(library, "matWood");
    ++s.Parts;
  }
  // Nodes are relative to the anchor, which is also the point the trim angle turns the sail about.
  const auto addSail = [&](std::vector<QVector3D> nodes, QVector3D anchor, double trimDeg) {
    tPolygon& sail = s.HeelFrame->AddNewChild<tPolygon>();
    sail.SetNodes(std::move(nodes));
    sail.SetPosition(anchor);
    sail.SetTurnAngle(trimDeg);
    sail.SetLibMaterial(library, "matSail");
    ++s.Parts;
  };
  // The origin is the middle of the head and the sail hangs down by h. The corners follow the
  // outline, so the polygon does not cross itself.
  const auto square = [](float head, float foot, float h) {
    return std::vector<QVector3D>{{-foot / 2, -h, 0}, {foot / 2, -h, 0}, {head / 2, 0, 0},
                                  {-head / 2, 0, 0}};
  };
  // Five square sails on each of the three masts.
  for (const float z : {8.0f, 20.0f, 31.0f}) {
    // The exact comparison holds because z is copied from the literals in the list. The outer
    // masts get smaller sails: the lowest head is 14 * 0.85 = 11.9 wide. The 0.5 added to z keeps
    // the cloth clear of the mast's radius of 0.25.
    const float scale = z == 20.0f ? 1.0f : 0.85f;
    addSail(square(14 * scale, 16 * scale, 6), {0, 14, z + 0.5f}, 25);
    addSail(square(12 * scale, 14 * scale, 5), {0, 20, z + 0.5f}, 25);
    addSail(square(10 * scale, 12 * scale, 4), {0, 25, z + 0.5f}, 25);
    addSail(square(8 * scale, 10 * scale, 4), {0, 30, z + 0.5f}, 25);
    addSail(square(6 * scale, 8 * scale, 3), {0, 34, z + 0.5f}, 25);
  }
  // Jibs to the bowsprit, a stay sail, a gaff sail and a lateen sail.
  for (int i = 0; i < 3; ++i) {
    // The anchor is h above y = 5 and the foot h below the anchor, so the three jibs, 14, 17 and
    // 20 high, all have their foot at y = 5.
    const float h = 14.0f + 3.0f * float(i);
    addSail({{0, 0, 0}, {0, -h, 0}, {0, -h, 8.0f + 2.0f * float(i)}}, {0, 5 + h, 32}, 0);
  }
  addSail({{0, 0, 0}, {0, -10, 0}, {0, -10, 9}, {0, -4, 9}}, {0, 17, 21}, 0);
  addSail({{0, 0, 0}, {0, -12, 0}, {0, -12, -9}, {0, -2, -9}}, {0, 20, 7.5f}, -20);
  addSail({{0, 4, -3}, {0, -4, -3}, {0, -4, 3}}, {0, 12, 3}, -15);
}

// What the window does every simulation frame: one position and two angles.
void UpdatePose(tShipScene& s, long frame) {
  // The pose depends on the frame number alone, so runs repeat: frame 20 gives t = 1, x = 4 and z
  // = 1. The turn climbs from 30 to 89.9 degrees and starts again after 600 frames, the roll goes
  // from -10 to 9 and starts again after 20.
  const double t = 0.05 * double(frame);
  s.Ship->SetPosition(float(4 * t), -2.5f, float(t));
  s.Ship->SetTurnAngle(30 + 0.1 * double(frame % 600));
  s.HeelFrame->SetRollAngle(-10 + double(frame % 20));
}

// Set by main before the benchmarks run; when empty, no image is written.
std::string PngFile;

void BM_PoseUpdate(benchmark::State& state) {
  tShipScene s;
  Build(s);
  long frame = 0;
  // Read after Build, so that the allocations made for the scene are left out.
  const long before = AllocationCount();
  for (auto _ : state) {
    UpdatePose(s, ++frame);
    // Asking for the matrix keeps its computation inside the timed loop, whichever call does the
    // work.
    benchmark::DoNotOptimize(s.Ship->LocalMatrix());
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_PoseUpdate);

// One simulation frame's drawing: pose update, render, wait for the frame to finish; with
// state.range(0) also reading it back as an image with the head-up text painted on it.
void BM_ShipFrame(benchmark::State& state) {
  const bool readBack = state.range(0) != 0;
  tShipScene s;
  Build(s);
  tOffscreenRenderer renderer;
  const QSize size(763, 655);
  const QColor navy(0, 0, 128);
  QString error;
  long frame = 0;
  UpdatePose(s, frame);
  // A first frame outside the loop shows whether drawing works at all and keeps the one-time
  // set-up out of both the time and the allocation count.
  if (!renderer.RenderFrame(s.Scene, s.Camera, size, navy, &error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  // The image shows the pose of frame 0 and is saved before counting starts. The library may call
  // this function several times, and each call with readback writes the file again.
  if (readBack && !PngFile.empty()) renderer.ReadFrame(s.Scene).save(QString::fromStdString(PngFile));
  const long before = AllocationCount();
  for (auto _ : state) {
    UpdatePose(s, ++frame);
    renderer.RenderFrame(s.Scene, s.Camera, size, navy, &error);
    if (readBack) benchmark::DoNotOptimize(renderer.ReadFrame(s.Scene));
  }
  state.counters["parts"] = s.Parts;
  state.counters["allocs/frame"] =
      benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}
// Real time is used because a software renderer draws in its own threads, whose work the CPU time
// of this thread would miss.
BENCHMARK(BM_ShipFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // 12 is the length of the prefix, so "--write_png=a.png" leaves "a.png"; if the option is
    // repeated, the last one wins.
    if (std::strncmp(argv[i], "--write_png=", 12) == 0) PngFile = argv[i] + 12;
  }
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<QGuiApplication> app;
  // Asked before the application object is created, because Qt ends the process when it cannot
  // open a display. Without one, the pose benchmark can still run, as it creates no renderer.
  const QString problem = tOffscreenRenderer::DisplayProblem();
  if (problem.isEmpty()) {
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    std::fprintf(stderr, "%s: frames are not measured\n", qPrintable(problem));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
