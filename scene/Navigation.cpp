#include "Navigation.h"

void tNavigator::MoveForward(double distance) {
  if (tSceneNode* node = MovingObject()) {
    node->SetPosition(node->Position() + node->Direction() * static_cast<float>(distance));
  }
}

void tNavigator::StrafeHorizontal(double distance) {
  if (tSceneNode* node = MovingObject()) {
    node->SetPosition(node->Position() + node->Right() * static_cast<float>(distance));
  }
}

void tNavigator::StrafeVertical(double distance) {
  if (tSceneNode* node = MovingObject()) {
    node->SetPosition(node->Position() + node->Up() * static_cast<float>(distance));
  }
}

void tNavigator::TurnHorizontal(double degrees) {
  // A right-handed turn about up carries the direction towards up x direction, the left side.
  if (tSceneNode* node = MovingObject()) node->Rotate(node->Up(), -degrees);
}

void tNavigator::TurnVertical(double degrees) {
  // A right-handed turn about right carries the direction towards up.
  if (tSceneNode* node = MovingObject()) node->Rotate(node->Right(), degrees);
}

QPoint tMouseLook::Centre() const {
  const QRect screen = mPointer.ScreenGeometry();
  return {screen.x() + screen.width() / 2, screen.y() + screen.height() / 2};
}

void tMouseLook::MouseLookOn() {
  mOn = true;
  mPointer.SetVisible(false);
  mRecorded = Centre();
  mPointer.SetPosition(mRecorded);
}

void tMouseLook::MouseLookOff() {
  mOn = false;
  mPointer.SetVisible(true);
}

void tMouseLook::MouseLookStep() {
  if (!mOn) return;
  const QPoint centre = Centre();
  const int dx = mRecorded.x() - centre.x();
  int dy = centre.y() - mRecorded.y();
  if (InvertMouse) dy = -dy;
  if (dx == 0 && dy == 0) return;
  if (dx != 0) mNavigator.TurnHorizontal(dx * MouseSpeed * 0.01);
  if (dy != 0) mNavigator.TurnVertical(dy * MouseSpeed * 0.01);
  // Every frame steps and then updates: homing the live pointer outright would throw away
  // whatever the user moved since the last update, so only the used offset is taken off.
  const QPoint now = mPointer.Position();
  const QPoint home = now - (mRecorded - centre);
  if (now != home) mPointer.SetPosition(home);
  mRecorded = centre;
}

void tMouseLook::MouseLookUpdate() {
  if (mOn) mRecorded = mPointer.Position();
}
