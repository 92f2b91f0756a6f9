/*
 * Turns a ship's present figures into the text lines of the report and judges her stability and
 * helm from ratios of those figures. ValueLine lays out each label with its value, and measured
 * values are formatted with the caller's separators. Missing hull figures travel as NaN through
 * both the lines and the ratios, so the verdict tests must give an answer for NaN as well. The
 * ship is only read, so her derived values have to be up to date before the call.
 */
#include "Report.h"

#include <limits>
#include <string_view>

#include "Ship.h"
#include "SizeChecks.h"

namespace {

// A label padded with blanks to `width`, `tabs` tab characters, then the value.
std::string ValueLine(std::string_view label, std::size_t width, int tabs, const std::string& value) {
  std::string line(label);
  // A label already at `width` or longer is kept whole, and the test also keeps the unsigned
  // subtraction from wrapping. "- Length:" has 9 characters, so a width of 24 adds 15 blanks.
  if (line.size() < width) line.append(width - line.size(), ' ');
  line.append(static_cast<std::size_t>(tabs), '\t');
  return line + value;
}

constexpr char DegreeSign[] = "\xB0";  // Windows-1252
constexpr char LineBreak[] = "\r\n";   // kept inside a verdict line: the memo shows an empty line after it

}  // namespace

std::vector<std::string> CharacteristicsReport(const tShip& ship, const tNumberSeparators& separators) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  const tHull* hull = ship.Hull.get();
  const double length = hull ? hull->Length : NaN;  // m
  const double beam = hull ? hull->Beam : NaN;      // m
  const double height = hull ? hull->Height : NaN;  // m
  const double draught = hull ? hull->Draught : NaN;  // m
  const tVector velicCentre = ship.GetVelicCentre();

  auto metres = [&](double value) { return FormatNumber(value, 1, separators) + " m"; };
  auto inertia = [&](double value) { return FormatNumber(value, 1, separators) + " kg m2"; };

  std::vector<std::string> lines;
  lines.push_back("Ship characteristics of the \"" + ship.Name + "\"");
  lines.push_back(std::string(41, '*'));
  lines.push_back("Structure:");
  constexpr std::size_t structureWidth = 24;
  lines.push_back(ValueLine("- Length:", structureWidth, 2, metres(length)));
  lines.push_back(ValueLine("- Beam:", structureWidth, 2, metres(beam)));
  lines.push_back(ValueLine("- Height:", structureWidth, 2, metres(height)));
  lines.push_back(ValueLine("- Draught:", structureWidth, 2, metres(draught)));
  lines.push_back(ValueLine("- Capsizing heel:", structureWidth, 2,
                            FormatFixed(RadToDeg(ship.CapsizeHeel), 0, separators) + " " + DegreeSign));
  if (ship.Physics == tPhysicsModel::Calibrated && hull) {
    const tHullForm& form = hull->Form;
    const auto degrees = [&](double value) { return FormatFixed(value, 0, separators) + " " + DegreeSign; };
    lines.push_back(ValueLine("- Metacentric height:", structureWidth, 1, FormatNumber(form.MetacentricHeight, 2, separators) + " m"));
    lines.push_back(ValueLine("- Deck edge immersed:", structureWidth, 1, degrees(form.DeckEdgeHeelDeg)));
    lines.push_back(ValueLine("- Vanishing stability:", structureWidth, 1, degrees(form.VanishingStabilityDeg)));
  }
  lines.push_back(ValueLine("- Total weight:", structureWidth, 2,
                            FormatNumber(ship.TotalMass, DefaultNumberDecimals, separators) + " kg"));
  lines.push_back(ValueLine("- Barycentre height:", structureWidth, 1, metres(ship.GravityCentre.z)));
  lines.push_back(ValueLine("- Turning inertia:", structureWidth, 2, inertia(ship.TurningInertia)));
  lines.push_back(ValueLine("- Rolling inertia:", structureWidth, 2, inertia(ship.RollingInertia)));
  lines.emplace_back();

  if (hull && Founders(*hull)) lines.push_back(std::string(" => Too dense ship. She is going to founder!") + LineBreak);
  // Draught over the height of the centre of gravity, both taken relative to the hull height.
  const double heightF = static_cast<float>(height);
  // The hull height cancels out, leaving draught over centre height: 2 m over 3 m gives 0.67, a
  // crank ship; 3 over 3 gives 1 and no verdict line; 4 over 3 gives 1.33, stiff. Without a hull
  // the ratio is NaN.
  const double stability = (draught / heightF) / (ship.GravityCentre.z / heightF);
  if (!(stability <= 1.2)) {  // a ratio that is not a number reads as stiff too
    lines.push_back(std::string(" => The ship stiff.") + LineBreak);
  } else if (stability < 0.8) {
    lines.push_back(std::string(" => The ship is a crank") + LineBreak);
  }

  lines.push_back("Rigging :");
  constexpr std::size_t riggingWidth = 25;
  lines.push_back(ValueLine("- Number of masts:", riggingWidth, 1, std::to_string(ship.MastCount())));
  lines.push_back(ValueLine("- Number of sails:", riggingWidth, 2, std::to_string(ship.SailCount())));
  lines.push_back(ValueLine("- Barycentre position:", riggingWidth, 1, metres(ship.GravityCentre.x)));
  lines.push_back(ValueLine("- Velic centre position:", riggingWidth, 1, metres(velicCentre.x)));
  lines.emplace_back();

  // Centre of effort against centre of gravity, both measured from mid-length in hull lengths.
  const double lengthF = static_cast<float>(length);
  // With a length of 20 and the centre of gravity at x = 0, a velic centre at x = 1 gives 0.55 /
  // 0.5 = 1.1, the balanced verdict; x = 5 gives 1.5 and the last one, x = -4 gives 0.6 and the
  // first.
  const double helm = ((velicCentre.x + lengthF / 2) / lengthF) / ((ship.GravityCentre.x + lengthF / 2) / lengthF);
  if (helm < 0.8) {
    lines.push_back(" => Le navire est ardent.");
  } else if (helm <= 1.2) {
    // A hex escape swallows every hex digit that follows it, so \xE9 works here because the next
    // characters are l, q and a full stop.
    lines.push_back(" => Le navire est v\xE9liquement \xE9quilibr\xE9.");
  } else {  // also when there is no centre of effort
    lines.push_back(" => Le navire est mou.");
  }
  return lines;
}
