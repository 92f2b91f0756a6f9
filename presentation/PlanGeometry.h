#pragma once
// What the sail plan and the deck plan draw, in metres: the hull, every spar, every sail at its
// current trim and reef state, the waterline, the centres of effort and of lateral resistance,
// and the extents of all of it. Also the ship's principal dimensions and which part lies under a
// point of the sail plan. Plain geometry: nothing here paints, so tests check it exactly.
//
// Side view (the sail plan): x along the ship (stern to bow), z up. Square sails are drawn
// spread at their full width, as a sail plan shows them, turned into the drawing's plane about
// the vertical through the yard's middle (seen from the side at their trim they would be a
// line); fore-and-aft sails are seen from the side as they are trimmed. Top view (the deck
// plan): x along the ship, y across (port positive).
//
// A point, spar or sail with a coordinate that is not finite is left out, so nothing is ever
// drawn from such a value, and the extents hold only finite numbers.

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <optional>
#include <vector>

class tMast;
class tSail;
class tShip;
class tShipPart;

// An axis-aligned box in metres; empty until a finite point is included.
struct tPlanBox {
  double Left = 0.0, Right = -1.0;   // m
  double Bottom = 0.0, Top = -1.0;   // m
  bool IsEmpty() const { return !(Left <= Right && Bottom <= Top); }
  double Width() const { return IsEmpty() ? 0.0 : Right - Left; }
  double Height() const { return IsEmpty() ? 0.0 : Top - Bottom; }
  // Points with a coordinate that is not finite are ignored.
  void Include(QPointF point);
  void Include(const tPlanBox& box);
  // Grown by `margin` metres on every side.
  void Include(QPointF point, double margin);
  bool Contains(QPointF point) const;
};

// The top of a spar: its foot plus its length along its rake, in the side view (x, z).
QPointF MastHead(const tMast& mast);

// A spar standing within this of the vertical is a mast, seen end-on from above as a circle;
// any other (a bowsprit) is seen from above as a line.
inline constexpr double UprightWithin = 45.0;  // degrees
bool IsUprightMast(const tMast& mast);

// A sail's outline seen from the side as the sail plan draws it: head fore, head aft, foot aft,
// foot fore (corners A, B, D, C).
QPolygonF SailSideOutline(const tSail& sail);

struct tSparShape {
  const tMast* Mast = nullptr;
  QPointF Foot;           // m
  QPointF Head;           // m
  double Diameter = 0.0;  // m, finite and not negative
};

// How far a sail is set.
enum class tSailSetting { Full, Reefed, Furled };

struct tSailShape {
  const tSail* Sail = nullptr;
  QPolygonF Outline;            // m: head fore, head aft, foot aft, foot fore (A, B, D, C)
  double AreaSet = 0.0;         // m^2, the area at the current reef state (the forces' share)
  tSailSetting Setting = tSailSetting::Full;
  int Reefs = 0;                // reefs taken in, while Reefed
};

struct tSailPlanGeometry {
  bool HasHull = false;
  double HullLength = 0.0;     // m
  double HullHeight = 0.0;     // m, keel to deck
  double HullThickness = 0.0;  // m
  double Draught = 0.0;        // m
  std::vector<tSparShape> Spars;  // in the ship's mast order
  std::vector<tSailShape> Sails;  // in the ship's sail order
  std::optional<QPointF> CentreOfEffort;             // m, the velic centre of the set sails
  std::optional<QPointF> CentreOfLateralResistance;  // m
  tPlanBox Extents;  // m, everything above, spars at their thickness
};

// The side view of the ship as it is now.
tSailPlanGeometry SailPlanGeometry(const tShip& ship);

struct tDeckPlanGeometry {
  bool HasHull = false;
  double HullLength = 0.0;  // m
  double Beam = 0.0;        // m
  struct tMastSection {
    const tMast* Mast = nullptr;
    QPointF Centre;         // m, (x, y) of the foot
    double Diameter = 0.0;  // m
  };
  std::vector<tMastSection> Masts;  // upright spars, seen end-on: circles
  std::vector<tSparShape> Spars;    // raked spars (a bowsprit), seen from above: (x, y)
  std::vector<QPolygonF> Sails;     // the sails' outlines from above, as trimmed: (x, y)
  tPlanBox Extents;                 // m, in (x, y)
};

// The top view of the ship as it is now.
tDeckPlanGeometry DeckPlanGeometry(const tShip& ship);


// The principal dimensions; a value that is not finite stays empty.
struct tShipDimensions {
  std::optional<double> LengthOverAll;  // m, from the sail plan's extents: hull, spars, sails
  std::optional<double> LengthOnDeck;   // m
  std::optional<double> Beam;           // m
  std::optional<double> Draught;        // m
  struct tMastHeight {
    QString Name;  // of the mast standing on the hull
    double AboveWaterline = 0.0;  // m, the top of its highest spar
  };
  std::vector<tMastHeight> MastHeights;  // each upright mast standing on the hull, in mast order
  std::optional<double> SailArea;        // m^2, every sail fully set
};

tShipDimensions ShipDimensions(const tShip& ship, const tSailPlanGeometry& sailPlan);

// The part of the sail plan under `point` (m): a spar within `tolerance` metres of its line
// (thin spars are hard to hit) before a sail whose outline holds the point, the frontmost drawn
// (last in order) first. None when nothing is there.
const tShipPart* PickInSailPlan(const tSailPlanGeometry& sailPlan, QPointF point, double tolerance);
