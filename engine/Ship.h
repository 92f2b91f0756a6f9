#pragma once
// The ship aggregate: owns the parts, keeps the mass properties and the motion state, and
// offers every operation the editors and the simulation frame call.
//
//   Ship.cpp         creation, clearing, mass properties, heading and frames
//   SailPlan.cpp     windward orderings, sail-plan extents, sail groups, velic centre
//   ShipMotion.cpp   Rebuild, apparent wind, sail shading, forces and the motion step
//   ShipEdits.cpp    structural edits: deleting and moving masts and sails with what they carry
//   ShipFile.cpp     the .ship file reader and writer

#include <memory>
#include <string>
#include <vector>

#include "Hull.h"
#include "Mast.h"
#include "PhysicsModel.h"
#include "Rudder.h"
#include "SailShading.h"
#include "Sails.h"
#include "ShipPart.h"
#include "World.h"

class tShip : public tShipState {
 public:
  explicit tShip(tWorld& world);
  virtual ~tShip();
  tShip(const tShip&) = delete;
  tShip& operator=(const tShip&) = delete;

  // --- Parts and mass properties
  void Clear();
  void ResetMotion();
  void RefreshGeometry();
  void ComputeMassProperties();
  int MastCount() const { return static_cast<int>(Masts.size()); }
  int SailCount() const { return static_cast<int>(Sails.size()); }
  // Appends a mast standing on `supportingMast` (none: on the hull); its ID is its index.
  tMast& AddMast(tMast* supportingMast);
  // Appends a sail of the given kind number hung on `mast`.
  tSail& AddSail(int kind, tMast& mast);

  // --- Structural edits (ShipEdits.cpp). A mast or sail that is not the ship's is left alone;
  // the caller rebuilds the ship afterwards.
  // What stands on a mast: the masts standing on it, directly or not, and all their sails and its own.
  struct tCarried {
    int Masts = 0;
    int Sails = 0;
  };
  tCarried CarriedBy(const tMast& mast) const;
  // Deletes the mast, every mast standing on it (directly or not) and all their sails; the other
  // masts keep their order and take their new places as IDs.
  void DeleteMast(tMast& mast);
  void DeleteSail(tSail& sail);
  // Hangs the sail on `mast`, keeping its place relative to its mast's foot. False (nothing
  // changed) when it hangs there already.
  bool MoveSail(tSail& sail, tMast& mast);
  // Seats the mast on `onto` (none: the hull), keeping its offset from the head of what it stood
  // on (the keel line for the hull) on the head of the new support (the deck for the hull); what
  // stands on it goes with it. False (nothing changed) when it stands on `onto` already or when
  // `onto` is the mast or stands on it.
  bool MoveMast(tMast& mast, tMast* onto);
  // Shifts every sail of the mast and every mast standing on it, with their sails, by dx and dz (m).
  void MoveDependents(const tMast& mast, double dx, double dz);

  // --- Heading and frames
  double Heading() const;     // rad, (-pi, pi]
  double HeadingDeg() const;  // degrees, [0, 360)
  void SetHeading(double angle);
  void SetHeadingDeg(double degrees);
  // The heel as shown and written out: within half a turn either way, [-Pi, Pi] rad and
  // [-180, 180] degrees, the same value as Heel while it is within that range. The state itself
  // is never wrapped, so the motion stays as the model computes it.
  double NormalisedHeel() const;
  double HeelDeg() const { return RadToDeg(NormalisedHeel()); }
  tVector WorldToShip(const tVector& v) const;
  tVector GetShipFrameWind() const;

  // --- Sail plan and sail groups
  void UpdateSailPlan();
  void AssignSailGroups();
  void BuildSailGroups();
  // A name for sail group `group` from its sails' names in sail-list order ("Fore course + Fore
  // topsail"); "Group 7" for a group that holds no sail. 8-bit text, as the names are.
  std::string SailGroupName(int group) const;
  tVector GetVelicCentre() const;

  // --- Forces and motion
  void Rebuild();
  void ComputeApparentWind();
  void ComputeSailShading();
  void ComputeTotalForces();
  tVector GetAcceleration() const;
  void Step(double dt);

  // --- Ship file: errors are thrown as tShipFileError
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  tWorld* World;  // not owned
  // The force model the parts compute with; set by ApplySituation, never stored in the ship file.
  tPhysicsModel Physics = DefaultPhysicsModel;
  float SailPlanFront = 0.0f;   // m, largest x of the sail plan
  float SailPlanTop = 0.0f;     // m
  float SailPlanBack = 0.0f;    // m
  float SailPlanBottom = 0.0f;  // m
  std::vector<tSail*> SailsAscendingX;   // stern first
  std::vector<tSail*> SailsDescendingX;  // bow first
  std::unique_ptr<tHull> Hull;
  std::vector<std::unique_ptr<tMast>> Masts;
  std::string Name = "New ship";
  std::unique_ptr<tRudder> Rudder;
  std::vector<std::vector<tSail*>> SailGroups;  // entry g: the sails of group g, in Sails order
  std::vector<std::unique_ptr<tSail>> Sails;    // creation (file) order
  std::string Description;

 protected:
  // Counts, for every grid point, the first sail in `windward` order that contains it. Virtual
  // only so that tests and benchmarks can run the ship with the reference algorithm.
  virtual void CountShadingHits(const tShadingGrid& grid, const std::vector<tSail*>& windward);

 private:
  tShadingMemo ShadingMemo;  // the last count, for the next one over the same grid
  std::vector<tSail*> SetSails;  // the sails not furled, in windward order: kept for its capacity
};

// True when `mast` stands on `base`, directly or through other masts. The walk is bounded by the
// ship's mast count, so a ring of masts cannot hold it.
bool StandsOn(const tMast& mast, const tMast& base);

// Gives an empty ship the default hull (20 m x 4 m x 2 m, planking 0.1 m, no decks) and rudder
// (2 m^2) of the New ship command, then rebuilds it and brings its forces up to date.
void BuildDefaultShip(tShip& ship);
