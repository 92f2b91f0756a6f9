// The sail plan and the deck plan in metres.
//
//   box            tPlanBox
//   side view      spars, sails as a sail plan shows them, centres, extents
//   top view       mast sections, raked spars, sails from above
//   dimensions     lengths, beam, mast heights, sail area
//   picking        the part under a point of the side view

#include "PlanGeometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "Ship.h"
#include "Text1252.h"

namespace {

bool IsFinite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

bool IsFinite(const QPolygonF& polygon) {
  return std::all_of(polygon.begin(), polygon.end(), [](QPointF p) { return IsFinite(p); });
}

bool IsPositive(double value) { return std::isfinite(value) && value > 0.0; }

std::optional<double> IfFinite(double value) {
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A spar's thickness as drawn: a diameter that is not finite or negative draws as a line.
double DrawnDiameter(double diameter) { return IsPositive(diameter) ? diameter : 0.0; }

bool IsSquareRigged(const tSail& sail) { return dynamic_cast<const tSquareSail*>(&sail) != nullptr; }

// The corners in drawing order: head fore, head aft, foot aft, foot fore.
constexpr std::size_t OutlineOrder[] = {0, 1, 3, 2};

}  // namespace

// A square sail's corners keep their heights and their distance from the yard's middle, A and
// C forward of it, B and D aft.
QPolygonF SailSideOutline(const tSail& sail) {
  QPolygonF outline;
  // Taking the corners as 0, 1, 3, 2 walks round the sail's edge; plain index order would give an
  // outline that crosses itself.
  for (std::size_t corner : OutlineOrder) {
    const tVector& k = sail.Corners[corner];
    double x = k.x;
    if (IsSquareRigged(sail)) {
      // The horizontal distance from the yard's middle survives any bracing of the yard. With the
      // anchor at (10, 0), a corner at (13, 4) is 5 m away and is drawn at x = 15 if it is A or C,
      // at x = 5 if B or D.
      const double spread = std::hypot(double(k.x) - sail.Anchor.x, double(k.y) - sail.Anchor.y);
      x = corner == 0 || corner == 2 ? sail.Anchor.x + spread : sail.Anchor.x - spread;
    }
    outline << QPointF(x, k.z);
  }
  return outline;
}

namespace {

QPolygonF TopOutline(const tSail& sail) {
  QPolygonF outline;
  for (std::size_t corner : OutlineOrder) outline << QPointF(sail.Corners[corner].x, sail.Corners[corner].y);
  return outline;
}

tSailShape SailShape(const tSail& sail) {
  tSailShape shape;
  shape.Sail = &sail;
  shape.Outline = SailSideOutline(sail);
  // A reef state beyond the last ratio counts as the last one: with three ratios, state 5 reads
  // index 2.
  const std::size_t state = std::min<std::size_t>(sail.ReefState, sail.ReefRatios.size() - 1);
  const double ratio = sail.ReefRatios[state];
  shape.AreaSet = sail.Area * ratio;
  // A sail of no height at its state (or of none at all) is as good as furled.
  if (sail.Furled() || !(ratio > 0.0))
    shape.Setting = tSailSetting::Furled;
  else if (state == 0)
    shape.Setting = tSailSetting::Full;
  else {
    // Only a state above 0 with a positive ratio gets here, and the state itself is the number of
    // reefs: state 2 means two reefs taken in.
    shape.Setting = tSailSetting::Reefed;
    shape.Reefs = static_cast<int>(state);
  }
  return shape;
}

std::optional<QPointF> FiniteSidePoint(const tVector& v) {
  const QPointF point(v.x, v.z);
  return IsFinite(point) ? std::optional<QPointF>(point) : std::nullopt;
}

// The mast standing on the hull that carries `mast`, directly or through other masts.
const tMast* LowerMastOf(const tMast& mast) {
  const tMast* lower = &mast;
  // A chain longer than the mast list would be a loop: stop rather than follow it forever.
  for (std::size_t steps = 0; lower->SupportingMast && steps <= mast.Ship->Masts.size(); ++steps)
    lower = lower->SupportingMast;
  // A mast that still has a support after the step limit belongs to a loop. Null then matches no
  // mast, so such a chain adds nothing to the mast heights.
  return lower->SupportingMast ? nullptr : lower;
}

}  // namespace

// --- box ------------------------------------------------------------------------------------

void tPlanBox::Include(QPointF point) {
  if (!IsFinite(point)) return;
  // The first point replaces the empty box's placeholder edges. Merging with them instead would
  // stretch a box that starts at x = 5 back to 0.
  if (IsEmpty()) {
    Left = Right = point.x();
    Bottom = Top = point.y();
    return;
  }
  Left = std::min(Left, point.x());
  Right = std::max(Right, point.x());
  Bottom = std::min(Bottom, point.y());
  Top = std::max(Top, point.y());
}

void tPlanBox::Include(const tPlanBox& box) {
  // An empty box's edges are placeholders, not points, and must not be merged in.
  if (box.IsEmpty()) return;
  Include(QPointF(box.Left, box.Bottom));
  Include(QPointF(box.Right, box.Top));
}

void tPlanBox::Include(QPointF point, double margin) {
  Include(point - QPointF(margin, margin));
  Include(point + QPointF(margin, margin));
}

bool tPlanBox::Contains(QPointF point) const {
  // An empty box holds no point, because its right edge lies left of its left edge.
  return point.x() >= Left && point.x() <= Right && point.y() >= Bottom && point.y() <= Top;
}

QPointF MastHead(const tMast& mast) {
  // The angle is in radians, measured upwards from the ship's x axis. A spar of 10 m at 30 degrees
  // with its foot at (20, 3) has its head at about (28.66, 8); at 90 degrees the head is straight
  // above the foot.
  return {mast.Foot.x + std::cos(mast.Angle) * mast.Length, mast.Foot.z + std::sin(mast.Angle) * mast.Length};
}

// Accepts 45 to 135 degrees, both included, so a mast may lean either way. An angle that is NaN
// fails the comparison and counts as raked.
bool IsUprightMast(const tMast& mast) { return std::abs(mast.AngleDeg() - 90.0) <= UprightWithin; }

// --- side view ------------------------------------------------------------------------------

tSailPlanGeometry SailPlanGeometry(const tShip& ship) {
  tSailPlanGeometry plan;
  if (ship.Hull) {
    const tHull& hull = *ship.Hull;
    plan.HasHull = IsPositive(hull.Length) && IsPositive(hull.Height);
    if (plan.HasHull) {
      plan.HullLength = hull.Length;
      plan.HullHeight = hull.Height;
      plan.HullThickness = DrawnDiameter(hull.Thickness);
      plan.Draught = std::isfinite(hull.Draught) ? hull.Draught : 0.0;
      // The hull's box starts at the stern and the keel, which puts x = 0 and z = 0 there for the
      // whole side view.
      plan.Extents.Include(QPointF(0.0, 0.0));
      plan.Extents.Include(QPointF(hull.Length, hull.Height));
    }
  }
  for (const auto& mast : ship.Masts) {
    const tSparShape spar{mast.get(), QPointF(mast->Foot.x, mast->Foot.z), MastHead(*mast), DrawnDiameter(mast->Diameter)};
    // The test comes before both the list and the extents, so a spar that is left out cannot widen
    // the drawing either.
    if (!IsFinite(spar.Foot) || !IsFinite(spar.Head)) continue;
    plan.Spars.push_back(spar);
    plan.Extents.Include(spar.Foot, spar.Diameter / 2);
    plan.Extents.Include(spar.Head, spar.Diameter / 2);
  }
  for (const auto& sail : ship.Sails) {
    tSailShape shape = SailShape(*sail);
    if (!IsFinite(shape.Outline)) continue;
    for (QPointF corner : shape.Outline) plan.Extents.Include(corner);
    // The shape is moved from here, so its outline has to be read into the extents first.
    plan.Sails.push_back(std::move(shape));
  }
  if (!ship.Sails.empty()) plan.CentreOfEffort = FiniteSidePoint(ship.GetVelicCentre());
  if (plan.HasHull) plan.CentreOfLateralResistance = FiniteSidePoint(ship.LateralCentre);
  // The centres can lie outside the hull and the sails, so they widen the extents too.
  for (const auto& centre : {plan.CentreOfEffort, plan.CentreOfLateralResistance})
    if (centre) plan.Extents.Include(*centre);
  return plan;
}

// --- top view -------------------------------------------------------------------------------

tDeckPlanGeometry DeckPlanGeometry(const tShip& ship) {
  tDeckPlanGeometry plan;
  if (ship.Hull) {
    const tHull& hull = *ship.Hull;
    plan.HasHull = IsPositive(hull.Length) && IsPositive(hull.Beam);
    if (plan.HasHull) {
      plan.HullLength = hull.Length;
      plan.Beam = hull.Beam;
      // The hull lies symmetrically about y = 0: a beam of 8 m reaches from -4 to 4.
      plan.Extents.Include(QPointF(0.0, -hull.Beam / 2));
      plan.Extents.Include(QPointF(hull.Length, hull.Beam / 2));
    }
  }
  for (const auto& mast : ship.Masts) {
    const double diameter = DrawnDiameter(mast->Diameter);
    const QPointF foot(mast->Foot.x, mast->Foot.y);
    if (IsUprightMast(*mast)) {
      // Only the foot matters for a circle, so an upright mast whose length is not finite still
      // appears here though the side view drops it.
      if (!IsFinite(foot)) continue;
      plan.Masts.push_back({mast.get(), foot, diameter});
      plan.Extents.Include(foot, diameter / 2);
    } else {
      // A spar rakes only in the plane of x and z, so its head keeps the foot's y.
      const QPointF head(MastHead(*mast).x(), mast->Foot.y);
      if (!IsFinite(foot) || !IsFinite(head)) continue;
      plan.Spars.push_back({mast.get(), foot, head, diameter});
      plan.Extents.Include(foot, diameter / 2);
      plan.Extents.Include(head, diameter / 2);
    }
  }
  for (const auto& sail : ship.Sails) {
    // The corners are used as they stand, unlike the side view's spread square sails, so the trim
    // shows from above.
    const QPolygonF outline = TopOutline(*sail);
    if (!IsFinite(outline)) continue;
    for (QPointF corner : outline) plan.Extents.Include(corner);
    plan.Sails.push_back(outline);
  }
  return plan;
}

// --- dimensions -----------------------------------------------------------------------------

tShipDimensions ShipDimensions(const tShip& ship, const tSailPlanGeometry& sailPlan) {
  tShipDimensions dimensions;
  // The extents also take in spar thickness and the centres: a hull from 0 to 30 m with a bowsprit
  // reaching 38 m gives at least 38 m. The plan passed in has to come from the same ship.
  if (!sailPlan.Extents.IsEmpty()) dimensions.LengthOverAll = sailPlan.Extents.Width();
  if (ship.Hull) {
    dimensions.LengthOnDeck = IfFinite(ship.Hull->Length);
    dimensions.Beam = IfFinite(ship.Hull->Beam);
    dimensions.Draught = IfFinite(ship.Hull->Draught);
  }
  // Heights are measured from the keel, so the waterline lies at the draught: a top at 33 m with 4
  // m draught stands 29 m above it. With no finite draught the height counts from the keel.
  const double waterline = dimensions.Draught.value_or(0.0);
  for (const auto& mast : ship.Masts) {
    // Masts carried by another one get no entry of their own; they count towards the mast at the
    // bottom of their chain.
    if (mast->SupportingMast || !IsUprightMast(*mast)) continue;
    // The mast itself is among those compared below. A head that is NaN never replaces the top,
    // since the comparison in std::max is false for it, and a top left infinite gives no entry.
    double top = -INFINITY;
    for (const auto& other : ship.Masts)
      if (LowerMastOf(*other) == mast.get()) top = std::max(top, MastHead(*other).y());
    if (std::isfinite(top)) dimensions.MastHeights.push_back({FromWindows1252(mast->Name), top - waterline});
  }
  double area = 0.0;
  // One sail whose area is not finite spoils the sum, and the total then stays empty.
  for (const auto& sail : ship.Sails) area += sail->Area;
  if (!ship.Sails.empty()) dimensions.SailArea = IfFinite(area);
  return dimensions;
}

// --- picking --------------------------------------------------------------------------------

namespace {

double DistanceToSegment(QPointF point, QPointF from, QPointF to) {
  const QPointF along = to - from;
  const double lengthSquared = QPointF::dotProduct(along, along);
  // Clamping keeps the nearest point on the spar: from (0, 0) to (10, 0), the point (13, 4)
  // projects to 1.3, is held at 1 and lies 5 m away. A spar of no length is measured from its
  // foot.
  const double t = lengthSquared > 0.0 ? std::clamp(QPointF::dotProduct(point - from, along) / lengthSquared, 0.0, 1.0) : 0.0;
  return QLineF(point, from + t * along).length();
}

}  // namespace

// The result points to a part of the ship the plan was built from, so the plan has to be built
// again once that ship's parts are replaced.
const tShipPart* PickInSailPlan(const tSailPlanGeometry& sailPlan, QPointF point, double tolerance) {
  if (!IsFinite(point)) return nullptr;
  // A thick spar is hit across its whole width: at 0.6 m diameter and 0.1 m tolerance, points up
  // to 0.3 m from its line count.
  for (auto spar = sailPlan.Spars.rbegin(); spar != sailPlan.Spars.rend(); ++spar)
    if (DistanceToSegment(point, spar->Foot, spar->Head) <= std::max(tolerance, spar->Diameter / 2)) return spar->Mast;
  for (auto sail = sailPlan.Sails.rbegin(); sail != sailPlan.Sails.rend(); ++sail)
    if (sail->Outline.containsPoint(point, Qt::OddEvenFill)) return sail->Sail;
  return nullptr;
}
