#pragma once
// The base of every ship part and the block of ship state a part reads while computing forces.

#include <string>

#include "Vector.h"

class tShip;
// Defined by the 3D layer; the engine only carries the pointer (see docs/ARCHITECTURE.md).
class tSceneNode;

// The block of tShip fields from CapsizeHeel to Heel. tShip derives from it, so a part copies
// the ship's whole motion state as one record.
struct tShipState {
  double CapsizeHeel = 0.0;     // rad
  double TotalMass = 0.0;       // kg
  double TurningInertia = 0.0;  // kg m^2, about the vertical axis
  double RollingInertia = 0.0;  // kg m^2, about the longitudinal axis
  tVector LateralCentre;        // m, ship frame
  tVector GravityCentre;        // m, ship frame
  tVector Velocity;             // m/s, ship frame: x surge, y sway
  double YawRate = 0.0;         // rad/s
  double RollRate = 0.0;        // rad/s
  tVector TotalForce;           // N, ship frame
  tVector TotalMoment;          // N m, ship frame: x heeling, z turning
  tVector ApparentWind;         // m/s, ship frame
  tVector WorldPosition;        // m, world frame, of the ship frame's origin
  tVector HeadingVector{1.0f, 0.0f, 0.0f, 0.0f};  // unit x axis of the ship in the world frame
  double Heel = 0.0;            // rad, positive towards +y (port)
};

class tShipPart {
 public:
  explicit tShipPart(tShip& ship) : Ship(&ship) {}
  virtual ~tShipPart() = default;
  tShipPart(const tShipPart&) = delete;
  tShipPart& operator=(const tShipPart&) = delete;

  // Fills Force and Moment (ship frame, moments about the centre of gravity) from the ship state.
  virtual void ComputeForces() = 0;
  // Recomputes Mass, Position and the part's other derived values from its dimensions and Angle.
  virtual void UpdateGeometry() = 0;
  // Prepares the part after a structural change; the base version runs UpdateGeometry.
  virtual void Build();
  virtual void GetShipState(tShipState& state) const;

  double AngleDeg() const { return RadToDeg(Angle); }
  void SetAngleDeg(double degrees) { Angle = DegToRad(degrees); }

  double Angle = 0.0;  // rad; mast rake, sail trim or rudder angle
  tShip* Ship;         // owner, not owned
  bool Enabled = true;
  tVector Position;    // m, ship frame; the part's mass point
  tVector Force;       // N, ship frame
  double Mass = 0.0;   // kg
  tVector Moment;      // N m, ship frame
  std::string Name;    // 8-bit text, byte for byte as in the ship file
  tSceneNode* SceneObject = nullptr;  // the part's 3D object, not owned
};
