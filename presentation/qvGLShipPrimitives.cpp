#include "qvGLShipPrimitives.h"

#include <initializer_list>

namespace {

void SetColor(tFaceProperties& face, const tColor& color) {
  face.Diffuse = color;
  face.Ambient = color;
}

template <class Primitive>
void UseMaterial(Primitive& primitive, const tMaterialLibrary& materials, bool wireFrame, const char* material) {
  primitive.SetLibMaterial(materials, wireFrame ? "matGreenWire" : material);
}

std::unique_ptr<tPolygon> BuildPolygon(const tMaterialLibrary& materials, bool wireFrame, const char* material,
                                       std::initializer_list<QVector3D> nodes, float s) {
  auto polygon = std::make_unique<tPolygon>();
  std::vector<QVector3D> scaled;
  scaled.reserve(nodes.size());
  for (const QVector3D& node : nodes) scaled.push_back(node * s);
  polygon->SetNodes(std::move(scaled));
  UseMaterial(*polygon, materials, wireFrame, material);
  return polygon;
}

}  // namespace

tMaterialLibrary& CreateShipMaterials(tScene& scene) {
  tMaterialLibrary& library = scene.AddMaterialLibrary("ShipMaterials");

  tMaterial& wood = library.AddMaterial("matWood");
  SetColor(wood.Front, {0.52f, 0.37f, 0.26f, 1.0f});  // back faces keep the defaults

  tMaterial& sail = library.AddMaterial("matSail");
  SetColor(sail.Front, {0.9f, 0.9f, 0.9f, 1.0f});
  SetColor(sail.Back, {0.9f, 0.9f, 0.9f, 1.0f});

  tMaterial& wire = library.AddMaterial("matGreenWire");
  SetColor(wire.Front, {0.0f, 0.5f, 0.0f, 1.0f});
  SetColor(wire.Back, {0.0f, 0.5f, 0.0f, 1.0f});
  wire.PolygonMode = tPolygonMode::Lines;
  wire.Unlit = true;
  return library;
}

std::unique_ptr<tSphere> BuildHullShape(const tMaterialLibrary& materials, bool wireFrame, float length, float beam,
                                        float height, float s) {
  // The lower half of a sphere, closed by a flat deck, stretched into a half-ellipsoid whose keel
  // touches y = 0 and which runs from the stern (z = 0) to the bow (z = length).
  auto hull = std::make_unique<tSphere>();
  tSphereShape shape;
  shape.Radius = 0.5f;
  shape.Slices = 16;
  shape.Stacks = 16;
  shape.TopDeg = 0.0f;
  shape.BottomDeg = -90.0f;
  shape.TopCap = true;
  hull->SetShape(shape);
  hull->SetScaling({beam * s, 2 * height * s, length * s});
  hull->SetPosition(0.0f, height * s, length * s / 2);
  UseMaterial(*hull, materials, wireFrame, "matWood");
  return hull;
}

std::unique_ptr<tCylinder> BuildMastShape(const tMaterialLibrary& materials, bool wireFrame, float length,
                                          float diameter, float s) {
  // A hexagonal spar standing on its base at the local origin.
  auto mast = std::make_unique<tCylinder>();
  tCylinderShape shape;
  shape.BottomRadius = diameter / 2 * s;
  shape.TopRadius = diameter / 2 * s;
  shape.Height = length * s;
  shape.Slices = 6;
  shape.Stacks = 2;
  shape.TopCap = true;
  shape.BottomCap = false;
  shape.Alignment = tCylinderAlignment::Bottom;
  mast->SetShape(shape);
  UseMaterial(*mast, materials, wireFrame, "matWood");
  return mast;
}

std::unique_ptr<tPolygon> BuildRudderShape(const tMaterialLibrary& materials, bool wireFrame, float hullHeight,
                                           float chord, float s) {
  return BuildPolygon(materials, wireFrame, "matWood",
                      {{0, 0, 0.05f * chord}, {0, 1.1f * hullHeight, 0}, {0, 0, -chord}}, s);
}

std::unique_ptr<tPolygon> BuildSquareSailShape(const tMaterialLibrary& materials, bool wireFrame, float headWidth,
                                               float footWidth, float height, float s) {
  return BuildPolygon(materials, wireFrame, "matSail",
                      {{-footWidth / 2, -height, 0}, {footWidth / 2, -height, 0}, {headWidth / 2, 0, 0},
                       {-headWidth / 2, 0, 0}},
                      s);
}

std::unique_ptr<tPolygon> BuildStaySailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s) {
  return BuildPolygon(materials, wireFrame, "matSail",
                      {{0, 0, 0}, {0, -height, 0}, {0, -height, footWidth}, {0, headWidth - height, footWidth}}, s);
}

std::unique_ptr<tPolygon> BuildGaffSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s) {
  return BuildPolygon(materials, wireFrame, "matSail",
                      {{0, 0, 0}, {0, -headWidth, 0}, {0, -headWidth, -footWidth}, {0, height - headWidth, -footWidth}},
                      s);
}

std::unique_ptr<tPolygon> BuildLateenSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                               float height, float s) {
  return BuildPolygon(materials, wireFrame, "matSail",
                      {{0, height / 2, -footWidth / 2}, {0, -height / 2, -footWidth / 2}, {0, -height / 2, footWidth / 2}},
                      s);
}

std::unique_ptr<tPolygon> BuildJibShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth, float height,
                                        float s) {
  return BuildPolygon(materials, wireFrame, "matSail", {{0, 0, 0}, {0, -height, 0}, {0, -height, footWidth}}, s);
}
