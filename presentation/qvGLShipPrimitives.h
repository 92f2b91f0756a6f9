#pragma once
// The raw 3D pieces of a ship: the shared material library and one builder per kind of part
// geometry. A builder makes one primitive in the scene frame (x across the ship, y up, z toward
// the bow), sized in metres times the scale factor `s`, with its material; the caller places it
// and hangs it in the scene. Only the hull is placed relative to its own origin.

#include <memory>
#include <vector>

#include "Primitives.h"
#include "Scene.h"

// The library "ShipMaterials" with "matWood", "matSail" and "matGreenWire", created once per
// scene, before any builder.
tMaterialLibrary& CreateShipMaterials(tScene& scene);

// In wire-frame mode every builder uses "matGreenWire" instead of its own material.
std::unique_ptr<tSphere> BuildHullShape(const tMaterialLibrary& materials, bool wireFrame, float length, float beam,
                                        float height, float s);
std::unique_ptr<tCylinder> BuildMastShape(const tMaterialLibrary& materials, bool wireFrame, float length,
                                          float diameter, float s);
std::unique_ptr<tPolygon> BuildRudderShape(const tMaterialLibrary& materials, bool wireFrame, float hullHeight,
                                           float chord, float s);
// The outline of a sail of kind `kind` (tSailKind) in its own frame (the anchor at the origin),
// unscaled: set at `height` (the reefed height for the kinds whose outline reefs: square sails,
// courses and gaff sails; stay sails, jibs and lateen sails keep their full height), or furled:
// a narrow band along what it is furled on (a square sail's yard, a gaff sail's boom, the foot
// of a stay sail or jib, a lateen's yard).
std::vector<QVector3D> SailShapeNodes(int kind, float headWidth, float footWidth, float height, float fullHeight,
                                      bool furled);
// How deep a furled sail is drawn (m): a rolled bundle, never deeper than the sail.
float FurledSailDepth(float fullHeight);
// A sail of any kind as SailShapeNodes draws it, scaled by `s`, with the sail material.
std::unique_ptr<tPolygon> BuildSailShape(const tMaterialLibrary& materials, bool wireFrame, int kind, float headWidth,
                                         float footWidth, float height, float fullHeight, bool furled, float s);

std::unique_ptr<tPolygon> BuildSquareSailShape(const tMaterialLibrary& materials, bool wireFrame, float headWidth,
                                               float footWidth, float height, float s);
std::unique_ptr<tPolygon> BuildStaySailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s);
std::unique_ptr<tPolygon> BuildGaffSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                             float headWidth, float height, float s);
std::unique_ptr<tPolygon> BuildLateenSailShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                               float height, float s);
std::unique_ptr<tPolygon> BuildJibShape(const tMaterialLibrary& materials, bool wireFrame, float footWidth,
                                        float height, float s);
