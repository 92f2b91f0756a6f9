/*
 * Mirrors a ship model as a small tree of scene nodes. BuildScene creates the part objects and
 * stores pointers to them both here and in the model's parts; the update methods then change those
 * objects in place. The object lists run parallel to the ship's Masts and Sails, so a change in
 * the number or order of parts calls for a new BuildScene. Heading and position go to this node
 * and heel to HeelFrame, so parts stay in the hull's own frame and need no update when the ship
 * moves.
 */
#include "qvGLShip.h"

#include <cmath>

#include "qvGLShipPrimitives.h"

tGLShip::tGLShip(const tMaterialLibrary& materials) : mMaterials(materials) {
  HeelFrame = &AddNewChild<tDummyNode>();
  HeelFrame->Name = "HeelFrame";
  BodyFrame = &HeelFrame->AddNewChild<tDummyNode>();
  BodyFrame->Name = "BodyFrame";
}

// Cycles the axes, which keeps the frame right-handed: (2, 1, 3) becomes (1, 3, 2) at Scale 1. The
// fourth component 1 marks a point, which translations move.
tVector tGLShip::ModelToScenePoint(const tVector& v) const {
  const float s = static_cast<float>(Scale);
  return {v.y * s, v.z * s, v.x * s, 1.0f};
}

// The same mapping with a fourth component of 0, so a matrix turns the vector but does not
// translate it.
tVector tGLShip::ModelToSceneVector(const tVector& v) const {
  const float s = static_cast<float>(Scale);
  return {v.y * s, v.z * s, v.x * s, 0.0f};
}

QVector3D tGLShip::ModelToScenePosition(const tVector& v) const {
  const tVector p = ModelToScenePoint(v);
  return {p.x, p.y, p.z};
}

// The order matters: UpdateParts needs the objects from BuildScene, and UpdatePose must read the
// world position after the zero step. The step also comes after BuildScene, which may have filled
// in a provisional draught.
void tGLShip::AttachShip(tShip& ship) {
  Ship = &ship;
  BuildScene();
  UpdateParts();
  Ship->Step(0.0);
  UpdatePose();
}

void tGLShip::BuildScene() {
  // Free the previous part objects; BodyFrame and what hangs under it stay.
  for (int i = HeelFrame->ChildCount() - 1; i >= 0; --i)
    if (&HeelFrame->Child(i) != BodyFrame) HeelFrame->Child(i).Detach().reset();
  // The objects behind these pointers have just been freed, so they are cleared before the early
  // return; otherwise a call without a ship would leave them dangling.
  HullObject = nullptr;
  RudderObject = nullptr;
  MastObjects.clear();
  SailObjects.clear();
  if (!Ship) return;

  const float s = static_cast<float>(Scale);
  if (tHull* hull = Ship->Hull.get()) {
    // Moves the frame's origin from mid-length to the stern, from where the parts' x positions
    // count: a hull 40 long puts it at z = -20 and its bow at +20.
    HeelFrame->SetPosition(0.0f, 0.0f, static_cast<float>(-hull->Length / 2) * s);
    HullObject = &HeelFrame->AddChild(BuildHullShape(mMaterials, WireFrame, static_cast<float>(hull->Length),
                                                     static_cast<float>(hull->Beam), static_cast<float>(hull->Height), s));
    hull->SceneObject = HullObject;
    // A ship whose mass properties were never computed gets a provisional draught.
    if (hull->Draught == 0.0) hull->Draught = hull->Height / 2;
  }
  if (tRudder* rudder = Ship->Rudder.get()) {
    const double height = Ship->Hull ? Ship->Hull->Height : 0.0;
    // The chord is the rudder's area spread over the draught: area 3 at draught 2 gives 1.5. The
    // hull block must run first, since it replaces a draught of 0 where it can.
    double chord = Ship->Hull ? rudder->Area / Ship->Hull->Draught : 0.0;
    if (!std::isfinite(chord)) chord = 0.0;  // a hull of height 0 has no draught: draw no blade
    RudderObject = &HeelFrame->AddChild(
        BuildRudderShape(mMaterials, WireFrame, static_cast<float>(height), static_cast<float>(chord), s));
    rudder->SceneObject = RudderObject;
  }

  MastObjects.reserve(Ship->Masts.size());
  for (std::size_t i = 0; i < Ship->Masts.size(); ++i) {
    tMast& mast = *Ship->Masts[i];
    tCylinder& object = HeelFrame->AddChild(
        BuildMastShape(mMaterials, WireFrame, static_cast<float>(mast.Length), static_cast<float>(mast.Diameter), s));
    mast.SceneObject = &object;
    // PlaceMast finds the object through MastObjects, so it has to be stored before that call.
    MastObjects.push_back(&object);
    PlaceMast(static_cast<int>(i));
  }

  SailObjects.reserve(Ship->Sails.size());
  // Remembers the reef state each outline was built with; UpdateParts compares against it and
  // redraws only the sails that changed.
  mSailShapeStates.clear();
  for (const auto& sail : Ship->Sails) {
    std::unique_ptr<tPolygon> shape =
        BuildSailShape(mMaterials, WireFrame, sail->SailKind(), static_cast<float>(sail->HeadWidth),
                       static_cast<float>(sail->FootWidth), static_cast<float>(sail->CurrentHeight()),
                       static_cast<float>(sail->Heights[0]), sail->Furled(), s);
    shape->SetPosition(ModelToScenePosition(sail->Anchor));
    tPolygon& object = HeelFrame->AddChild(std::move(shape));
    sail->SceneObject = &object;
    SailObjects.push_back(&object);
    mSailShapeStates.push_back(sail->ReefState);
  }
}

// Swaps the nodes inside the existing polygon, so the pointers in SailObjects and in the sail stay
// valid. SailShapeNodes returns metres, hence the scaling here, which BuildPolygon does for a new
// sail. The index must be valid in the ship's sails and both parallel lists.
void tGLShip::ReshapeSail(std::size_t index) {
  const tSail& sail = *Ship->Sails[index];
  const float s = static_cast<float>(Scale);
  std::vector<QVector3D> nodes =
      SailShapeNodes(sail.SailKind(), static_cast<float>(sail.HeadWidth), static_cast<float>(sail.FootWidth),
                     static_cast<float>(sail.CurrentHeight()), static_cast<float>(sail.Heights[0]), sail.Furled());
  for (QVector3D& node : nodes) node *= s;
  SailObjects[index]->SetNodes(std::move(nodes));
  mSailShapeStates[index] = sail.ReefState;
}

// Does no checks of its own: the callers make sure that a ship is attached and that the index fits
// both lists.
void tGLShip::PlaceMast(int index) {
  const tMast& mast = *Ship->Masts[static_cast<std::size_t>(index)];
  tCylinder& object = *MastObjects[static_cast<std::size_t>(index)];
  object.SetPosition(ModelToScenePosition(mast.Foot));
  // Upright at 90 degrees; smaller angles lean the top toward the bow.
  object.SetPitchAngle(mast.AngleDeg() - 90.0);
}

// Leaves the masts' position and rake alone; after changing those, call UpdatePartPositions or
// rebuild.
void tGLShip::UpdateParts() {
  if (!Ship) return;
  if (HullObject && Ship->Hull) HullObject->Visible = Ship->Hull->Enabled;
  if (RudderObject && Ship->Rudder) {
    RudderObject->Visible = Ship->Rudder->Enabled;
    // A positive angle swings the trailing edge toward the ship's -y side.
    RudderObject->SetTurnAngle(Ship->Rudder->AngleDeg());
  }
  // Bounded by both lengths, so a list that changed since the last build is not read past its end.
  for (std::size_t i = 0; i < MastObjects.size() && i < Ship->Masts.size(); ++i)
    MastObjects[i]->Visible = Ship->Masts[i]->Enabled;
  for (std::size_t i = 0; i < SailObjects.size() && i < Ship->Sails.size(); ++i) {
    const tSail& sail = *Ship->Sails[i];
    tPolygon& object = *SailObjects[i];
    // Reefed, shaken out, furled or set since it was drawn: its outline anew.
    if (i < mSailShapeStates.size() && mSailShapeStates[i] != sail.ReefState) ReshapeSail(i);
    object.Visible = sail.Enabled;
    object.SetPosition(ModelToScenePosition(sail.Anchor));
    const double a = sail.AngleDeg();
    const float H = static_cast<float>(sail.Heights[0]);
    const float head = static_cast<float>(sail.HeadWidth), foot = static_cast<float>(sail.FootWidth);
    // Each trim turns the sail about an axis through its anchor, the local origin. Gaff and lateen
    // sails take the angle with the opposite sign to square sails.
    switch (sail.SailKind()) {
      case skCourse:
      case skSquare: object.SetTurnAngle(a); break;
      case skGaff:
      case skLateen: object.SetTurnAngle(-a); break;
      case skStay:  // about the luff, from the head to the forward corner
        // Clears the last trim first, so that the new angle counts from the neutral position. The
        // axis is the sloping edge of the outline: with H = 10, head = 2 and foot = 4 it runs
        // along (0, -8, 4). Only its direction matters, so it is not scaled.
        object.ResetRotations();
        object.Rotate({0.0f, head - H, foot}, a);
        break;
      default:  // jib: about the luff, from the head to the tack
        object.ResetRotations();
        object.Rotate({0.0f, -H, foot}, a);
        break;
    }
  }
}

void tGLShip::UpdatePartPositions() {
  if (!Ship) return;
  for (std::size_t i = 0; i < MastObjects.size() && i < Ship->Masts.size(); ++i) PlaceMast(static_cast<int>(i));
  for (std::size_t i = 0; i < SailObjects.size() && i < Ship->Sails.size(); ++i)
    SailObjects[i]->SetPosition(ModelToScenePosition(Ship->Sails[i]->Anchor));
}

void tGLShip::UpdatePose() {
  if (!Ship) return;
  // WorldPosition.z is minus the draught: the keel line is drawn below the sea surface.
  const tVector position = ModelToSceneVector(Ship->WorldPosition);
  SetPosition(position.x, position.y, position.z);
  SetTurnAngle(Ship->HeadingDeg());
  HeelFrame->SetRollAngle(-Ship->HeelDeg());
}
