/*
 * Implements the nodes of the scene graph: ownership of children, orientation, and conversion
 * between local and absolute frames. A parent owns its children and each child points back to it,
 * so changes to the tree update both sides. Orientation is a set of base axes plus turn, pitch and
 * roll angles, from which mAxes is derived; LocalMatrix combines mAxes with scaling and position.
 * Absolute values are computed through the chain of parents on each call, and PointTo and
 * OrbitAround convert their absolute results back into the parent's frame.
 */
#include "SceneNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

tSceneNode::~tSceneNode() {
  // The slot is shared with the references handed out by Ref(), so clearing it lets them see that
  // the node is gone.
  if (mRefSlot) *mRefSlot = nullptr;
}

// --- Tree

int tSceneNode::IndexOf(const tSceneNode& child) const {
  for (size_t i = 0; i < mChildren.size(); ++i) {
    if (mChildren[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

// The child must not be null. Cycles are not checked here; MoveTo does that before it calls.
void tSceneNode::AdoptChild(std::unique_ptr<tSceneNode> child) {
  child->mParent = this;
  mChildren.push_back(std::move(child));
}

std::unique_ptr<tSceneNode> tSceneNode::Detach() {
  if (!mParent) return nullptr;
  auto& siblings = mParent->mChildren;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& sibling) { return sibling.get() == this; });
  assert(it != siblings.end());
  // Ownership leaves the list before the erase; otherwise erasing the entry would destroy this
  // node while its own method runs.
  std::unique_ptr<tSceneNode> self = std::move(*it);
  siblings.erase(it);
  mParent = nullptr;
  return self;
}

void tSceneNode::DeleteChildren() {
  // Freed from the last to the first; each child is out of the list before it is destroyed.
  while (!mChildren.empty()) {
    std::unique_ptr<tSceneNode> child = std::move(mChildren.back());
    mChildren.pop_back();
    child->mParent = nullptr;
  }
}

bool tSceneNode::MoveTo(tSceneNode& newParent) {
  // A node without a parent has no owner to take it from. Moving a node below itself or a
  // descendant would close a cycle that is cut off from the root and owns itself.
  if (!mParent || &newParent == this || IsAncestorOf(newParent)) return false;
  newParent.AdoptChild(Detach());  // also for the same parent: it becomes the last child
  return true;
}

bool tSceneNode::IsAncestorOf(const tSceneNode& node) const {
  for (const tSceneNode* p = node.mParent; p; p = p->mParent) {
    if (p == this) return true;
  }
  return false;
}

tNodeRef tSceneNode::Ref() const {
  // Created on the first request and shared by later ones, so all references to a node watch the
  // same slot.
  if (!mRefSlot) mRefSlot = std::make_shared<tSceneNode*>(const_cast<tSceneNode*>(this));
  return tNodeRef(mRefSlot);
}

// --- Local transform

void tSceneNode::SetBaseAxes(const tAxes& axes) {
  mBaseAxes = axes;
  // The angles are relative to the base axes, so they restart at zero when a new base is set.
  mTurnAngle = mPitchAngle = mRollAngle = 0.0;
  mAxes = axes;
}

void tSceneNode::SetDirection(const QVector3D& direction) {
  if (direction.isNull()) return;
  // Turning the direction onto the old up (a pitch of 90 degrees) brings the old direction
  // down as the new up: the fallback keeps the frame continuous.
  const float side = QVector3D::dotProduct(direction, mAxes.Y) >= 0.0f ? -1.0f : 1.0f;
  // From the default axes, pointing along +Y makes -Z the new up, and pointing along -Y makes it
  // +Z.
  SetBaseAxes(AxesFromDirectionAndUp(direction, mAxes.Y, side * mAxes.Z));
}

void tSceneNode::SetUp(const QVector3D& up) {
  if (up.isNull()) return;
  const QVector3D y = up.normalized();
  // Here up is kept exactly and the direction gives way: it loses its part along the new up.
  QVector3D z = mAxes.Z - y * QVector3D::dotProduct(mAxes.Z, y);
  if (z.length() < 1e-6f) {
    const float side = QVector3D::dotProduct(y, mAxes.Z) >= 0.0f ? -1.0f : 1.0f;
    // The new up lies along the old direction, so the old up becomes the direction, reversed when
    // the new up and old direction point the same way.
    z = side * mAxes.Y;
    z -= y * QVector3D::dotProduct(z, y);
    if (z.length() < 1e-6f) z = AnyPerpendicular(y);
  }
  z.normalize();
  SetBaseAxes({QVector3D::crossProduct(y, z), y, z});
}

void tSceneNode::SetDirectionAndUp(const QVector3D& direction, const QVector3D& up) {
  if (direction.isNull()) {
    SetUp(up);
    return;
  }
  // A null up keeps the current one as far as the new direction allows.
  SetBaseAxes(AxesFromDirectionAndUp(direction, up.isNull() ? mAxes.Y : up, mAxes.Y));
}

void tSceneNode::SetTurnAngle(double degrees) {
  mTurnAngle = degrees;
  UpdateAxes();
}

void tSceneNode::SetPitchAngle(double degrees) {
  mPitchAngle = degrees;
  UpdateAxes();
}

void tSceneNode::SetRollAngle(double degrees) {
  mRollAngle = degrees;
  UpdateAxes();
}

void tSceneNode::UpdateAxes() {
  // Copying the base axes avoids rounding, so returning all angles to zero restores them exactly.
  if (mTurnAngle == 0.0 && mPitchAngle == 0.0 && mRollAngle == 0.0) {
    mAxes = mBaseAxes;
    return;
  }
  const double t = qDegreesToRadians(mTurnAngle);
  // With a pitch of 90, b is -90 degrees and local z (0, 0, 1) becomes (0, 1, 0): a positive pitch
  // lifts the direction towards up.
  const double b = -qDegreesToRadians(mPitchAngle);  // right-handed angle about local x
  const double r = qDegreesToRadians(mRollAngle);
  const double ct = std::cos(t), st = std::sin(t);
  const double cb = std::cos(b), sb = std::sin(b);
  const double cr = std::cos(r), sr = std::sin(r);
  // The local axis e after roll (about z), pitch (about x) and turn (about y), in that order,
  // expressed on the base axes.
  const auto apply = [&](double x, double y, double z) {
    const double x1 = x * cr - y * sr, y1 = x * sr + y * cr, z1 = z;
    const double x2 = x1, y2 = y1 * cb - z1 * sb, z2 = y1 * sb + z1 * cb;
    const double x3 = x2 * ct + z2 * st, y3 = y2, z3 = -x2 * st + z2 * ct;
    return QVector3D(static_cast<float>(mBaseAxes.X.x() * x3 + mBaseAxes.Y.x() * y3 +
                                        mBaseAxes.Z.x() * z3),
                     static_cast<float>(mBaseAxes.X.y() * x3 + mBaseAxes.Y.y() * y3 +
                                        mBaseAxes.Z.y() * z3),
                     static_cast<float>(mBaseAxes.X.z() * x3 + mBaseAxes.Y.z() * y3 +
                                        mBaseAxes.Z.z() * z3));
  };
  mAxes = {apply(1, 0, 0), apply(0, 1, 0), apply(0, 0, 1)};
}

// The axis is given in the parent's frame. Only the base axes turn; the turn, pitch and roll
// angles keep their values and are applied again on top.
void tSceneNode::Rotate(const QVector3D& axis, double degrees) {
  if (axis.isNull() || degrees == 0.0) return;
  const QVector3D k = axis.normalized();
  const double angle = qDegreesToRadians(degrees);
  QVector3D z = RotateAboutAxis(mBaseAxes.Z, k, angle).normalized();
  QVector3D y = RotateAboutAxis(mBaseAxes.Y, k, angle);
  y = (y - z * QVector3D::dotProduct(y, z)).normalized();  // no drift after many turns
  mBaseAxes = {QVector3D::crossProduct(y, z), y, z};
  UpdateAxes();
}

void tSceneNode::ResetRotations() { SetBaseAxes(tAxes{}); }

// --- Frames

QMatrix4x4 tSceneNode::LocalMatrix() const {
  // The scaled axes become the matrix columns, so scaling acts along the node's own axes. The
  // constructor below takes its values row by row.
  const QVector3D x = mAxes.X * mScaling.x();
  const QVector3D y = mAxes.Y * mScaling.y();
  const QVector3D z = mAxes.Z * mScaling.z();
  return QMatrix4x4(x.x(), y.x(), z.x(), mPosition.x(),  //
                    x.y(), y.y(), z.y(), mPosition.y(),  //
                    x.z(), y.z(), z.z(), mPosition.z(),  //
                    0.0f, 0.0f, 0.0f, 1.0f);
}

QMatrix4x4 tSceneNode::ParentAbsoluteMatrix() const {
  return mParent ? mParent->AbsoluteMatrix() : QMatrix4x4();
}

// The parent's matrix stands on the left, so a point passes through this node's frame first and
// the root's last. The cost grows with the depth of the node.
QMatrix4x4 tSceneNode::AbsoluteMatrix() const { return ParentAbsoluteMatrix() * LocalMatrix(); }

QVector3D tSceneNode::AbsolutePosition() const {
  // mPosition is in the parent's frame, so the parent's matrix maps it; this node's own matrix
  // would apply the position twice.
  return mParent ? mParent->LocalToAbsolute(mPosition) : mPosition;
}

void tSceneNode::SetAbsolutePosition(const QVector3D& position) {
  mPosition = mParent ? mParent->AbsoluteToLocal(position) : position;
}

QVector3D tSceneNode::AbsoluteDirection() const {
  // Mapped as a vector, without translation, and normalised because scaling in the ancestors
  // changes its length.
  return mParent ? mParent->LocalVectorToAbsolute(mAxes.Z).normalized() : mAxes.Z;
}

QVector3D tSceneNode::AbsoluteUp() const {
  return mParent ? mParent->LocalVectorToAbsolute(mAxes.Y).normalized() : mAxes.Y;
}

QVector3D tSceneNode::LocalToAbsolute(const QVector3D& point) const {
  return AbsoluteMatrix().map(point);
}

QVector3D tSceneNode::AbsoluteToLocal(const QVector3D& point) const {
  return AbsoluteMatrix().inverted().map(point);  // a singular frame maps through identity
}

QVector3D tSceneNode::LocalVectorToAbsolute(const QVector3D& vector) const {
  return AbsoluteMatrix().mapVector(vector);
}

QVector3D tSceneNode::AbsoluteVectorToLocal(const QVector3D& vector) const {
  return AbsoluteMatrix().inverted().mapVector(vector);
}

// --- Camera operations

void tSceneNode::PointTo(const QVector3D& point, const QVector3D& absoluteUp) {
  const QVector3D direction = point - AbsolutePosition();
  if (direction.isNull()) return;
  if (!mParent) {
    SetDirectionAndUp(direction, absoluteUp);
    return;
  }
  // The axes are stored in the parent's frame, so both vectors are taken there first.
  const QMatrix4x4 toParent = mParent->AbsoluteMatrix().inverted();
  SetDirectionAndUp(toParent.mapVector(direction), toParent.mapVector(absoluteUp));
}

void tSceneNode::PointTo(const tSceneNode& object, const QVector3D& absoluteUp) {
  PointTo(object.AbsolutePosition(), absoluteUp);
}

void tSceneNode::OrbitAround(const QVector3D& centre, double pitchDeg, double turnDeg) {
  OrbitAround(centre, pitchDeg, turnDeg, AbsoluteUp());
}

void tSceneNode::OrbitAround(const QVector3D& centre, double pitchDeg, double turnDeg,
                             const QVector3D& absoluteUp) {
  const QVector3D offset = AbsolutePosition() - centre;
  const double distance = offset.length();
  // At the centre itself there is no offset to turn.
  if (distance == 0.0 || absoluteUp.isNull()) return;
  const QVector3D up = absoluteUp.normalized();
  // Split the offset into its part along up and a unit vector across it.
  const double along = QVector3D::dotProduct(offset, up) / distance;
  QVector3D across = offset - up * QVector3D::dotProduct(offset, up);
  // Straight above or below the centre the offset has no part across up, so any perpendicular
  // serves as the side to tilt towards.
  across = across.length() > 1e-6f * distance ? across.normalized() : AnyPerpendicular(up);
  const double angle = std::acos(std::clamp(along, -1.0, 1.0));
  // The angle is measured from up, so a negative pitch raises the node: 10 units away and level
  // with the centre (90 degrees), a pitch of -30 gives 60 degrees, which is 5 along up and 8.66
  // across. The clamp keeps the node off the poles, where the across direction would be lost.
  const double newAngle = std::clamp(angle + qDegreesToRadians(pitchDeg), OrbitMinAngle,
                                     std::numbers::pi - OrbitMinAngle);
  QVector3D newOffset = up * static_cast<float>(distance * std::cos(newAngle)) +
                        across * static_cast<float>(distance * std::sin(newAngle));
  // Turning about up changes neither the distance nor the angle just set.
  newOffset = RotateAboutAxis(newOffset, up, qDegreesToRadians(turnDeg));
  // Only the position moves; the node's axes stay as they were, so it does not turn to face the
  // centre.
  SetAbsolutePosition(centre + newOffset);
}

void tSceneNode::OrbitAround(const tSceneNode& object, double pitchDeg, double turnDeg) {
  OrbitAround(object.AbsolutePosition(), pitchDeg, turnDeg);
}

void tSceneNode::OrbitAround(const tSceneNode& object, double pitchDeg, double turnDeg,
                             const QVector3D& absoluteUp) {
  OrbitAround(object.AbsolutePosition(), pitchDeg, turnDeg, absoluteUp);
}
