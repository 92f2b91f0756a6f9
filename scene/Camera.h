#pragma once
// Cameras: a node the view is seen from. A camera with a target always looks at the target's
// position, with its own (absolute) up vector as the view's up; without a target it looks along
// its own direction.
//
// Projection: the focal length sets the angle the view spans across its shorter side,
// tan(angle / 2) = tan(30 deg) * 50 / FocalLength, so 50 spans 60 deg and 30 about 88 deg; the
// near plane lies NearPlane in front of the camera and the far plane DepthOfView away.

#include <QMatrix4x4>

#include "SceneNode.h"

class tCamera final : public tSceneNode {
 public:
  tNodeKind Kind() const override { return tNodeKind::Camera; }

  tSceneNode* TargetObject() const { return mTarget.Get(); }
  // A freed target counts as none.
  void SetTargetObject(const tSceneNode* target) { mTarget = target ? target->Ref() : tNodeRef(); }

  float FocalLength = 50.0f;
  float DepthOfView = 1000.0f;  // scene units
  float NearPlane = 0.1f;       // scene units

  double ViewAngleDeg() const;  // across the shorter side of the view
  QMatrix4x4 ViewMatrix() const;
  QMatrix4x4 ProjectionMatrix(int width, int height) const;  // pixels

  // Moves the camera along the line from its target so that its distance to the target is
  // multiplied by `factor`. Nothing happens without a target.
  void AdjustDistanceToTarget(double factor);
  // The same, with the new distance held within [minDistance, maxDistance] (scene units), so
  // that repeated steps can neither bury the camera in its target nor lose the target far away.
  // A camera standing on its target stays there.
  void AdjustDistanceToTarget(double factor, double minDistance, double maxDistance);

 private:
  tNodeRef mTarget;
};
