/*
 * Turns a camera node's place, direction and lens settings into view and projection matrices, and
 * moves the camera toward or away from its target. The matrices are computed afresh at each call,
 * so changed fields or a moved target take effect without notice.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double ReferenceFocalLength = 50.0;
constexpr double ReferenceViewAngleDeg = 60.0;
}  // namespace

double tCamera::ViewAngleDeg() const {
  // The floor keeps a focal length of 0 or less from dividing by zero or turning the angle
  // negative. A length of 100 halves the tangent, 0.577 to 0.289, and gives about 32 degrees.
  const double focal = std::max(double(FocalLength), 1e-3);
  const double halfTan = std::tan(qDegreesToRadians(ReferenceViewAngleDeg / 2.0)) *
                         ReferenceFocalLength / focal;
  return 2.0 * qRadiansToDegrees(std::atan(halfTan));
}

QMatrix4x4 tCamera::ViewMatrix() const {
  const QVector3D eye = AbsolutePosition();
  const tSceneNode* target = TargetObject();
  QVector3D forward = target ? target->AbsolutePosition() - eye : AbsoluteDirection();
  // A camera standing exactly on its target has no line of sight to it, so its own direction is
  // used.
  if (forward.isNull()) forward = AbsoluteDirection();
  QVector3D up = AbsoluteUp();
  // Looking along the up vector leaves the view's roll open: take the camera's direction,
  // or any perpendicular, as the screen's up then.
  if (QVector3D::crossProduct(forward.normalized(), up).length() < 1e-5f) {
    up = AbsoluteDirection();
    if (QVector3D::crossProduct(forward.normalized(), up).length() < 1e-5f) {
      up = AnyPerpendicular(forward);
    }
  }
  QMatrix4x4 view;
  view.lookAt(eye, eye + forward, up);
  return view;
}

QMatrix4x4 tCamera::ProjectionMatrix(int width, int height) const {
  // A view with no width or height yet counts as one pixel, which keeps the aspect finite and
  // above zero.
  const double w = std::max(width, 1), h = std::max(height, 1);
  const double aspect = w / h;
  // In a view of 600 by 1200 the aspect is 0.5, so 0.577 becomes 1.155 vertically, about 98
  // degrees, and the width still spans 60.
  const double halfTan = std::tan(qDegreesToRadians(ViewAngleDeg() / 2.0));
  // The angle spans the shorter side; perspective() wants the vertical one.
  const double verticalHalfTan = w >= h ? halfTan : halfTan / aspect;
  const float nearPlane = std::max(NearPlane, 1e-4f);
  // Keeps the far plane beyond the near one, without which the projection would be degenerate.
  const float farPlane = std::max(DepthOfView, nearPlane * 2.0f);
  QMatrix4x4 projection;
  projection.perspective(static_cast<float>(2.0 * qRadiansToDegrees(std::atan(verticalHalfTan))),
                         static_cast<float>(aspect), nearPlane, farPlane);
  return projection;
}

void tCamera::AdjustDistanceToTarget(double factor) {
  const tSceneNode* target = TargetObject();
  if (!target) return;
  const QVector3D centre = target->AbsolutePosition();
  SetAbsolutePosition(centre + (AbsolutePosition() - centre) * static_cast<float>(factor));
}

void tCamera::AdjustDistanceToTarget(double factor, double minDistance, double maxDistance) {
  const tSceneNode* target = TargetObject();
  if (!target) return;
  const QVector3D centre = target->AbsolutePosition();
  const QVector3D offset = AbsolutePosition() - centre;
  const double distance = offset.length();
  // Without a distance there is no direction to move in, and the division below would fail.
  if (distance == 0.0) return;
  // Needs minDistance <= maxDistance. At distance 10, a factor of 0.5 with a minimum of 8 gives 8,
  // so the offset shrinks by 0.8.
  const double wanted = std::clamp(distance * factor, minDistance, maxDistance);
  SetAbsolutePosition(centre + offset * static_cast<float>(wanted / distance));
}
