#pragma once
// What a camera must see of a ship: the corners of its box (hull, spars and sails, both sides of
// the hull) in the scene, and whether a view holds them all.

#include <QMatrix4x4>
#include <QVector3D>
#include <cmath>
#include <vector>

#include "Camera.h"
#include "PlanGeometry.h"
#include "qvGLShip.h"

inline std::vector<QVector3D> ShipBoxCorners(const tGLShip& object) {
  const tPlanBox side = SailPlanGeometry(*object.Ship).Extents;
  const float halfBeam = static_cast<float>(object.Ship->Hull->Beam / 2);
  std::vector<QVector3D> corners;
  for (const double x : {side.Left, side.Right})
    for (const double z : {side.Bottom, side.Top})
      for (const float y : {-halfBeam, halfBeam})
        corners.push_back(object.BodyFrame->LocalToAbsolute(
            object.ModelToScenePosition({static_cast<float>(x), y, static_cast<float>(z), 1.0f})));
  return corners;
}

// Whether every point lies inside the camera's view of `width` x `height` pixels.
inline bool SeesAll(const tCamera& camera, const std::vector<QVector3D>& points, int width = 800, int height = 600) {
  const QMatrix4x4 viewProjection = camera.ProjectionMatrix(width, height) * camera.ViewMatrix();
  for (const QVector3D& point : points) {
    const QVector3D seen = viewProjection.map(point);
    if (std::fabs(seen.x()) > 1.0f || std::fabs(seen.y()) > 1.0f || seen.z() > 1.0f) return false;
  }
  return true;
}
