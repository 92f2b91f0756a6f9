#pragma once
// Camera controllers: the navigator that flies one node (a camera rig) around, and the
// mouse-look controller that turns it with the mouse pointer. Plain code: the pointer is reached
// through tPointer, which the viewer implements with the real cursor and tests with a fake.

#include <QPoint>
#include <QRect>

#include "SceneNode.h"

// Moves and turns its moving object along the object's own direction and up vectors, in the
// object's parent's frame. Without a moving object (or once it is freed) nothing happens.
class tNavigator {
 public:
  tSceneNode* MovingObject() const { return mMovingObject.Get(); }
  void SetMovingObject(const tSceneNode* object) {
    mMovingObject = object ? object->Ref() : tNodeRef();
  }

  void MoveForward(double distance);       // along the direction vector
  void StrafeHorizontal(double distance);  // along the right vector, direction x up
  void StrafeVertical(double distance);    // along the up vector
  // Turns the direction about the up vector, towards the right vector for a positive angle.
  void TurnHorizontal(double degrees);
  // Turns direction and up about the right vector, the direction towards up for a positive angle.
  void TurnVertical(double degrees);

 private:
  tNodeRef mMovingObject;
};

// The mouse pointer as the mouse-look controller sees it, in screen pixels.
class tPointer {
 public:
  virtual ~tPointer() = default;
  virtual QPoint Position() const = 0;
  virtual void SetPosition(const QPoint& position) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual QRect ScreenGeometry() const = 0;
};

class tMouseLook {
 public:
  tMouseLook(tNavigator& navigator, tPointer& pointer)
      : mNavigator(navigator), mPointer(pointer) {}

  double MouseSpeed = 5.0;
  bool InvertMouse = false;

  bool IsOn() const { return mOn; }
  // Hides the pointer and puts it at the centre of the screen (half its width and height).
  void MouseLookOn();
  // Shows the pointer again.
  void MouseLookOff();
  // While on: turns the navigator's object by the recorded pointer's offset from the centre
  // (MouseSpeed / 100 degrees per pixel; up on the screen turns the view up unless
  // InvertMouse), then takes that offset off the pointer, which puts it back at the centre
  // unless it has moved since the update. The offset is used up: a second step before the next
  // update turns nothing, and movement made after the update is left for the next one.
  void MouseLookStep();
  // While on: records where the pointer is.
  void MouseLookUpdate();

  QPoint Centre() const;

 private:
  tNavigator& mNavigator;
  tPointer& mPointer;
  bool mOn = false;
  QPoint mRecorded;
};
