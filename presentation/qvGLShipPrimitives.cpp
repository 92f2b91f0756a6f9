/*
 * Builds the meshes of a ship's parts and the materials they refer to by name. Flat parts go
 * through BuildPolygon, while hull and mast set a shape on a primitive of their own. The sail
 * builders all end in BuildSailShape, which takes its outline from SailShapeNodes; tGLShip also
 * calls that function directly to redraw a sail in place. Each builder hands ownership of its
 * primitive to the caller.
 */
#include "qvGLShipPrimitives.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Ambient equals diffuse, so a face keeps its hue where only ambient light reaches it.
void SetColor(tFaceProperties& face, const tColor& color) {
  face.Diffuse = color;
  face.Ambient = color;
}

template <class Primitive>
void UseMaterial(Primitive& primitive, const tMaterialLibrary& materials, bool wireFrame, const char* material) {
  primitive.SetLibMaterial(materials, wireFrame ? "matGreenWire" : material);
}

// Scales a copy of the nodes, so outlines can be written in metres; their order gives the
// polygon's edges.
std::unique_ptr<tPolygon> BuildPolygon(const tMaterialLibrary& materials, bool wireFrame, const char* material,
                                       const std::vector<QVector3D>& nodes, float s) {
  auto polygon = std::make_unique<tPolygon>();
  std::vector<QVector3D> scaled;
  scaled.reserve(nodes.size());
  for (const QVector3D& node : nodes) scaled.push_back(node * s);
  polygon->SetNodes(std::move(scaled));
  UseMaterial(*polygon, materials, wireFrame, material);
  return polygon;
}

// The kind numbers of tSailKind (the engine's sails header is not needed for six numbers).
enum : int { Course = 0, Square = 1, Stay = 2, Gaff = 3, Lateen = 4, Jib = 5 };

}  // namespace

tMaterialLibrary& CreateShipMaterials(tScene& scene) {
  tMaterialLibrary& library = scene.AddMaterialLibrary("ShipMaterials");

  tMaterial& wood = library.AddMaterial("matWood");
  SetColor(wood.Front, {0.52f, 0.37f, 0.26f, 1.0f});  // back faces keep the defaults

  tMaterial& sail = library.AddMaterial("matSail");
  SetColor(sail.Front, {0.9f, 0.9f, 0.9f, 1.0f});
  // A sail is a single sheet seen from both sides, so the back needs the colour too.
  SetColor(sail.Back, {0.9f, 0.9f, 0.9f, 1.0f});

  tMaterial& wire = library.AddMaterial("matGreenWire");
  SetColor(wire.Front, {0.0f, 0.5f, 0.0f, 1.0f});
  SetColor(wire.Back, {0.0f, 0.5f, 0.0f, 1.0f});
  wire.PolygonMode = tPolygonMode::Lines;
  // Unlit, so the lines keep one colour whatever way their faces are turned.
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
  // A sphere of radius 0.5 measures 1 across, so beam and length scale it directly. Only its lower
  // half remains, 0.5 deep, hence twice the height. A hull 40 long, 8 wide and 5 high is scaled by
  // (8, 10, 40) and placed at (0, 5, 20), which brings the keel to y = 0 and the deck to y = 5.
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
  // With the origin at the base, the mast's foot serves as its position and the rake turns it
  // about that foot.
  shape.Alignment = tCylinderAlignment::Bottom;
  mast->SetShape(shape);
  UseMaterial(*mast, materials, wireFrame, "matWood");
  return mast;
}

std::unique_ptr<tPolygon> BuildRudderShape(const tMaterialLibrary& materials, bool wireFrame, float hullHeight,
                                           float chord, float s) {
  // A triangle in the ship's centre plane: its lower edge runs from just ahead of the origin to
  // one chord aft, and its tip rises a tenth above the hull. Height 4 and chord 1.5 give z = 0.075
  // and -1.5 below, and a tip at y = 4.4. A chord of 0 collapses it to a line with no area.
  return BuildPolygon(materials, wireFrame, "matWood",
                      {{0, 0, 0.05f * chord}, {0, 1.1f * hullHeight, 0}, {0, 0, -chord}}, s);
}

// Six percent of the full height, but at least 0.25: a sail of 10 gives 0.6 and one of 2 gives
// 0.25. The outer minimum keeps a sail of 0.2 at 0.2.
float FurledSailDepth(float fullHeight) { return std::min(fullHeight, std::max(0.25f, 0.06f * fullHeight)); }

// The widths change meaning with the kind, as noted at the cases below. Only square sails, courses
// and gaff sails read the reefed height, and a furled band depends on the full height alone.
std::vector<QVector3D> SailShapeNodes(int kind, float headWidth, float footWidth, float height, float fullHeight,
                                      bool furled) {
  const float b = FurledSailDepth(fullHeight);
  const float H = fullHeight;
  switch (kind) {
    case Course:
    case Square:  // hangs from its yard; furled on it
      if (furled) return {{-headWidth / 2, -b, 0}, {headWidth / 2, -b, 0}, {headWidth / 2, 0, 0}, {-headWidth / 2, 0, 0}};
      // The head stays on the yard at y = 0 and reefing raises the foot: from -10 to -7 when the
      // height drops from 10 to 7.
      return {{-footWidth / 2, -height, 0}, {footWidth / 2, -height, 0}, {headWidth / 2, 0, 0}, {-headWidth / 2, 0, 0}};
    case Stay:  // head at the anchor, tack forward at the foot; furled along the foot
      if (furled) return {{0, b - H, 0}, {0, -H, 0}, {0, -H, footWidth}, {0, b - H, footWidth}};
      // Here headWidth is the length of the upright forward edge, not a width across the top. At 0
      // the last two corners coincide and the outline becomes the jib's triangle.
      return {{0, 0, 0}, {0, -H, 0}, {0, -H, footWidth}, {0, headWidth - H, footWidth}};
    case Gaff:  // luff on the mast from the throat; furled on the boom
      if (furled) return {{0, b - headWidth, 0}, {0, -headWidth, 0}, {0, -headWidth, -footWidth}, {0, b - headWidth, -footWidth}};
      // Here headWidth is the length of the luff and height that of the after edge. The boom stays
      // at -headWidth, so reefing lowers the peak: with a luff of 6, a height of 9 puts it at +3
      // and one of 7 at +1.
      return {{0, 0, 0}, {0, -headWidth, 0}, {0, -headWidth, -footWidth}, {0, height - headWidth, -footWidth}};
    case Lateen:  // a triangle under its yard, from the peak aft to the tack forward; furled on the yard
      if (furled) return {{0, H / 2, -footWidth / 2}, {0, -H / 2, footWidth / 2}, {0, -H / 2 - b, footWidth / 2}, {0, H / 2 - b, -footWidth / 2}};
      // The anchor is the middle of the yard. With H = 10 and a foot of 8 the yard runs from (5,
      // -4) to (-5, 4) in y and z, and the third corner lies at (-5, -4). The head width is not
      // used.
      return {{0, H / 2, -footWidth / 2}, {0, -H / 2, -footWidth / 2}, {0, -H / 2, footWidth / 2}};
    // Any number not listed above is also drawn as a jib.
    default:  // jib: head at the anchor, tack forward at the foot; furled along the foot
      if (furled) return {{0, b - H, 0}, {0, -H, 0}, {0, -H, footWidth}, {0, b - H, footWidth}};
      return {{0, 0, 0}, {0, -H, 0}, {0, -H, footWidth}};
  }
}

std::unique_ptr<tPolygon> BuildSailShape(const tMaterialLibrary& materials, bool wireFrame, int kind, float headWidth,
                                         float footWidth, float height, float fullHeight, bool furled, float s) {
  return BuildPolygon(materials, wireFrame, "matSail",
                      SailShapeNodes(kind, headWidth, footWidth, height, fullHeight, furled), s);
}

// Passes the one height as both present and full height, which means an unreefed sail; the
// builders below do the same.
std::unique_ptr<tPolygon> BuildSquareSailShape(const tMaterialLibrary& materials, bool wireFrame, float headWidth,
                                               float footWidth, float height, float s) {
  return BuildSailShape(materials, wireFrame, Square, headWidth, footWidth, height, height, false, s);
}

// Takes the foot width before the head width, the reverse of BuildSailShape. Both are floats, so
// the compiler does not notice a swap.
std::unique_ptr<tPolygon> BuildStaySailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s) {
  return BuildSailShape(materials, wireFrame, Stay, headWidth, footWidth, height, height, false, s);
}

// The foot width comes first here too, and headWidth is the luff length.
std::unique_ptr<tPolygon> BuildGaffSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s) {
  return BuildSailShape(materials, wireFrame, Gaff, headWidth, footWidth, height, height, false, s);
}

// The head width of 0 is only a filler, as a lateen outline does not read it.
std::unique_ptr<tPolygon> BuildLateenSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                               float height, float s) {
  return BuildSailShape(materials, wireFrame, Lateen, 0.0f, footWidth, height, height, false, s);
}

// A jib has no head width either, so 0 is passed.
std::unique_ptr<tPolygon> BuildJibShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth, float height,
                                        float s) {
  return BuildSailShape(materials, wireFrame, Jib, 0.0f, footWidth, height, height, false, s);
}
