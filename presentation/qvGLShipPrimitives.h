#pragma once
// The raw 3D pieces of a ship: the shared material library and one builder per kind of part
// geometry. A builder makes one primitive in the scene frame (x across the ship, y up, z toward
// the bow), sized in metres times the scale factor `s`, with its material; the caller places it
// and hangs it in the scene. Only the hull is placed relative to its own origin.

#include <memory>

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
