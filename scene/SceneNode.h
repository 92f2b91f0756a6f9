#pragma once
// The scene graph's node: a positioned, oriented, scalable, showable object that owns its
// children. Plain code: nothing here touches OpenGL.
//
//   tNodeRef     a weak handle to a node that reads null once the node is freed
//   tSceneNode   tree (ownership, detach, re-parenting), local transform (position, direction,
//                up, turn/pitch/roll angles, axis rotations, scaling), absolute frame, and the
//                camera operations "point at" and "orbit"
//   tDummyNode   an invisible grouping node
//
// Orientation. A node's frame is given by three axes in its parent's frame: Direction (local
// +z), Up (local +y) and X = Up x Direction. The orientation is a base orientation (set through
// SetDirection, SetUp, Rotate, ResetRotations) followed by the three angles, applied in the
// node's own frame in this order:
//   TurnAngle  a  right-handed rotation by a about local +y: Direction (0,0,1) -> (sin a, 0, cos a)
//   PitchAngle p  rotation by -p about local +x (nose up): Direction -> (0, sin p, cos p),
//                 Up -> (0, cos p, -sin p)
//   RollAngle  r  right-handed rotation by r about local +z: Up (0,1,0) -> (-sin r, cos r, 0)
// Setting an angle is absolute: the same value twice leaves the node unchanged, and 0 gives back
// the base orientation exactly.

#include <QMatrix4x4>
#include <QVector3D>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "SceneMath.h"

class tSceneNode;

class tNodeRef {
 public:
  tNodeRef() = default;
  tSceneNode* Get() const { return mSlot ? *mSlot : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  friend class tSceneNode;
  explicit tNodeRef(std::shared_ptr<tSceneNode*> slot) : mSlot(std::move(slot)) {}
  std::shared_ptr<tSceneNode*> mSlot;
};

// What the renderer does with a node; every drawable class answers with its family.
enum class tNodeKind { Group, Surface, Points, Lines, Light, Camera, HUDText };

class tSceneNode {
 public:
  tSceneNode() = default;
  virtual ~tSceneNode();
  tSceneNode(const tSceneNode&) = delete;
  tSceneNode& operator=(const tSceneNode&) = delete;

  virtual tNodeKind Kind() const { return tNodeKind::Group; }

  std::string Name;
  // An invisible node is not drawn and neither is anything below it.
  bool Visible = true;

  // --- Tree: a node owns its children, in the order they were added
  tSceneNode* Parent() const { return mParent; }
  int ChildCount() const { return static_cast<int>(mChildren.size()); }
  tSceneNode& Child(int index) const { return *mChildren.at(static_cast<size_t>(index)); }
  const std::vector<std::unique_ptr<tSceneNode>>& Children() const { return mChildren; }
  int IndexOf(const tSceneNode& child) const;  // -1 when it is not a child of this node
  // Appends `child` (which has no parent) as the last child and returns it.
  template <class T>
  T& AddChild(std::unique_ptr<T> child) {
    assert(child && !child->mParent);
    T& added = *child;
    AdoptChild(std::unique_ptr<tSceneNode>(std::move(child)));
    return added;
  }
  template <class T, class... Args>
  T& AddNewChild(Args&&... args) {
    return AddChild(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Takes this node (with everything below it) out of its parent and hands it to the caller;
  // null when it has no parent.
  std::unique_ptr<tSceneNode> Detach();
  void DeleteChildren();
  // Makes this node the last child of `newParent`, keeping its local position and orientation.
  // Refused (false) for a node without parent and when `newParent` is the node itself or lies
  // below it.
  bool MoveTo(tSceneNode& newParent);
  bool IsAncestorOf(const tSceneNode& node) const;
  tNodeRef Ref() const;

  // --- Local transform, in the parent's frame
  const QVector3D& Position() const { return mPosition; }
  void SetPosition(const QVector3D& position) { mPosition = position; }
  void SetPosition(float x, float y, float z) { mPosition = QVector3D(x, y, z); }
  QVector3D Direction() const { return mAxes.Z; }
  QVector3D Up() const { return mAxes.Y; }
  QVector3D LocalX() const { return mAxes.X; }           // Up x Direction
  QVector3D Right() const { return -mAxes.X; }           // Direction x Up
  const tAxes& Axes() const { return mAxes; }
  // Turns the node so that its direction is along `direction`, keeping the up vector as close
  // as possible; the whole orientation is then given by the axes (angles back to 0). A zero
  // vector changes nothing.
  void SetDirection(const QVector3D& direction);
  // Likewise with the up vector fixed and the direction following.
  void SetUp(const QVector3D& up);
  // Sets direction and up together (up is made perpendicular to the direction).
  void SetDirectionAndUp(const QVector3D& direction, const QVector3D& up);
  double TurnAngle() const { return mTurnAngle; }    // deg
  double PitchAngle() const { return mPitchAngle; }  // deg
  double RollAngle() const { return mRollAngle; }    // deg
  void SetTurnAngle(double degrees);
  void SetPitchAngle(double degrees);
  void SetRollAngle(double degrees);
  // Turns the whole node right-handedly by `degrees` about `axis` (given in the parent's frame)
  // through its origin; the angles keep their values. A zero axis changes nothing.
  void Rotate(const QVector3D& axis, double degrees);
  // Back to the unrotated orientation: direction (0,0,1), up (0,1,0), angles 0; position kept.
  void ResetRotations();
  const QVector3D& Scaling() const { return mScaling; }
  void SetScaling(const QVector3D& scaling) { mScaling = scaling; }

  // --- Frames: "absolute" is the frame of the tree's root
  QMatrix4x4 LocalMatrix() const;     // this node's frame -> parent's frame
  QMatrix4x4 AbsoluteMatrix() const;  // this node's frame -> root's frame
  QVector3D AbsolutePosition() const;
  void SetAbsolutePosition(const QVector3D& position);
  QVector3D AbsoluteDirection() const;
  QVector3D AbsoluteUp() const;
  QVector3D LocalToAbsolute(const QVector3D& point) const;
  QVector3D AbsoluteToLocal(const QVector3D& point) const;
  QVector3D LocalVectorToAbsolute(const QVector3D& vector) const;
  QVector3D AbsoluteVectorToLocal(const QVector3D& vector) const;

  // --- Camera operations
  // Turns the node so that its direction points at `point` (absolute) with `absoluteUp` as up
  // (made perpendicular). Nothing happens when the point is the node's own position.
  void PointTo(const QVector3D& point, const QVector3D& absoluteUp);
  void PointTo(const tSceneNode& object, const QVector3D& absoluteUp);
  // Moves the node around `centre` (absolute) at its present distance: the angle between the
  // node's absolute up vector and the line from the centre to the node grows by `pitchDeg` and
  // is held within [OrbitMinAngle, pi - OrbitMinAngle]; then the node turns right-handedly
  // about that up vector, through the centre, by `turnDeg`. Only the position changes.
  void OrbitAround(const QVector3D& centre, double pitchDeg, double turnDeg);
  void OrbitAround(const tSceneNode& object, double pitchDeg, double turnDeg);
  // The same, with the angle measured from `absoluteUp` instead of the node's own up vector
  // (a view that must not depend on how the node happens to be turned).
  void OrbitAround(const QVector3D& centre, double pitchDeg, double turnDeg,
                   const QVector3D& absoluteUp);
  void OrbitAround(const tSceneNode& object, double pitchDeg, double turnDeg,
                   const QVector3D& absoluteUp);
  static constexpr double OrbitMinAngle = 0.025;  // rad

 private:
  void AdoptChild(std::unique_ptr<tSceneNode> child);
  void SetBaseAxes(const tAxes& axes);
  void UpdateAxes();
  QMatrix4x4 ParentAbsoluteMatrix() const;

  tSceneNode* mParent = nullptr;
  std::vector<std::unique_ptr<tSceneNode>> mChildren;
  mutable std::shared_ptr<tSceneNode*> mRefSlot;
  QVector3D mPosition;
  tAxes mBaseAxes;
  double mTurnAngle = 0.0;   // deg
  double mPitchAngle = 0.0;  // deg
  double mRollAngle = 0.0;   // deg
  tAxes mAxes;               // base axes with the angles applied
  QVector3D mScaling{1.0f, 1.0f, 1.0f};
};

// An invisible grouping node: it has a frame and children and draws nothing.
class tDummyNode final : public tSceneNode {};
