#pragma once
// What a helmsman reads off the ship's instruments, from the model's state: heading and course
// over ground, speed through the water, true and apparent wind, heel, leeway, speed made good
// to windward and the rate of turn. Angles in degrees, speeds in m/s; the window converts to the
// unit the user chose.
//
// Angles are measured as the model's heading is, from world x towards world y (anticlockwise
// seen from above); an angle relative to the ship is positive towards port.

class tShip;

struct tInstrumentReadings {
  double HeadingDeg = 0.0;            // [0, 360)
  double CourseOverGroundDeg = 0.0;   // [0, 360); the heading while the ship does not move
  double SpeedThroughWater = 0.0;     // m/s, ahead along the keel (negative: going astern)
  double SpeedOverGround = 0.0;       // m/s, the whole speed
  double LeewayDeg = 0.0;             // (-180, 180]: course through the water off the heading, + to port
  double TrueWindAngleDeg = 0.0;      // (-180, 180]: where the true wind comes from, off the bow, + port
  double TrueWindSpeed = 0.0;         // m/s
  double ApparentWindAngleDeg = 0.0;  // (-180, 180]: where the apparent wind comes from, off the bow
  double ApparentWindSpeed = 0.0;     // m/s
  double HeelDeg = 0.0;               // [-180, 180], + to port
  double VelocityMadeGood = 0.0;      // m/s towards where the true wind comes from; negative running
  double RateOfTurnDegS = 0.0;        // deg/s, + turning to port
};

// The readings of the ship's present state (its velocity and the world's true wind). The
// apparent wind is the true wind in the ship's frame less the ship's velocity, as the forces
// take it.
tInstrumentReadings ReadInstruments(const tShip& ship);
