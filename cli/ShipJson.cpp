/*
 * Appends a ship's state as JSON text to a string the caller owns. AppendShipJson walks the ship
 * and hands keys and values to a small writer class, in the order in which they are to appear. The
 * writer keeps a stack of open containers and from it places commas, line breaks and indentation
 * itself, so the calling code contains no punctuation. It does not check the calls: a key has to
 * be followed by one value or container, and each Begin needs its End. Sails are written in full
 * once and referred to elsewhere by their index.
 */
#include "ShipJson.h"

#include <QString>

#include <algorithm>
#include <string_view>
#include <vector>

#include "NumberText.h"
#include "Ship.h"
#include "Text1252.h"

namespace {

// A streaming writer; Qt's JSON classes sort the keys and print single-precision fields through
// their double widening, and the object keeps the model's key order and each field's precision.
class tJsonWriter {
 public:
  // The writer keeps a reference, so the string must outlive it. Text already in the string stays
  // in front of the object.
  explicit tJsonWriter(std::string& text) : mText(text) {}

  // A multiline container puts each member on a line of its own.
  void BeginObject(bool multiline) { Open('{', multiline); }
  void EndObject() { Close('}'); }
  void BeginArray(bool multiline) { Open('[', multiline); }
  void EndArray() { Close(']'); }

  // The key takes the comma and indentation of the new member; the flag then lets the value follow
  // directly after the colon.
  void Key(std::string_view key) {
    Separate();
    AppendString(key);
    mText += ": ";
    mAfterKey = true;
  }
  // JSON has no literal for NaN or infinity, hence the request for quoted text.
  void Value(double value) {
    Separate();
    AppendNumber(mText, value, tNonFinite::Quoted);
  }
  // Without this overload a float would be promoted to double, and 0.1f could come out as
  // 0.10000000149011612.
  void Value(float value) {
    Separate();
    AppendNumber(mText, value, tNonFinite::Quoted);
  }
  void Value(int value) {
    Separate();
    AppendNumber(mText, static_cast<long long>(value));
  }
  void Value(std::string_view utf8) {
    Separate();
    AppendString(utf8);
  }
  // The opening bracket goes through Separate like a plain value, so a vector works both after a
  // key and as an element of an array, as in "Corners".
  void Value(const tVector& v) {
    BeginArray(false);
    for (float component : {v.x, v.y, v.z, v.w}) Value(component);
    EndArray();
  }
  void Null() {
    Separate();
    mText += "null";
  }
  // A model text: 8-bit Windows-1252, printed as UTF-8.
  void Text(const std::string& text) { Value(std::string_view(FromWindows1252(text).toUtf8().toStdString())); }

  // The field's type picks the Value overload. A model text must go through Key and Text instead:
  // a std::string would convert to string_view here and be written as if it were already UTF-8.
  template <class tField>
  void Field(std::string_view key, const tField& value) {
    Key(key);
    Value(value);
  }

 private:
  // One open container. Empty holds until the first member is written, so that member gets no
  // comma and a container without members closes on the same line.
  struct tLevel {
    bool Multiline = false;
    bool Empty = true;
  };

  // Runs before each key, value and opening bracket. A value behind its key needs nothing, nor
  // does the outermost value, which has no enclosing level.
  void Separate() {
    if (mAfterKey) {
      mAfterKey = false;
      return;
    }
    if (mLevels.empty()) return;
    tLevel& level = mLevels.back();
    // No blank follows the comma in a multiline container, because the line break comes next.
    if (!level.Empty) mText += level.Multiline ? "," : ", ";
    if (level.Multiline) NewLine(mLevels.size());
    level.Empty = false;
  }
  // Separate has to run before the push: the comma and indentation in front of the bracket belong
  // to the enclosing container.
  void Open(char bracket, bool multiline) {
    Separate();
    mText += bracket;
    mLevels.push_back({multiline});
  }
  void Close(char bracket) {
    // The level is copied because the pop destroys it. The pop comes before NewLine so that the
    // closing bracket is indented like the line that opened the container. Calling this with no
    // open level is undefined behaviour.
    const tLevel level = mLevels.back();
    mLevels.pop_back();
    if (level.Multiline && !level.Empty) NewLine(mLevels.size());
    mText += bracket;
  }
  void NewLine(std::size_t depth) {
    mText += '\n';
    mText.append(2 * depth, ' ');
  }
  // Escapes quotes, backslashes and control characters; other UTF-8 bytes pass through unchanged.
  void AppendString(std::string_view utf8) {
    static constexpr char Hex[] = "0123456789abcdef";
    mText += '"';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      auto code = static_cast<unsigned char>(c);
      // U+0080..U+009F are two bytes, C2 and the code: escaped with the other controls, so that
      // JSON printed on a terminal cannot steer it.
      const bool c1 = code == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
      if (c1) code = static_cast<unsigned char>(utf8[++i]);
      if (c == '"' || c == '\\') {
        mText += '\\';
        mText += c;
      } else if (code < 0x20 || code == 0x7F || c1) {
        mText += "\\u00";
        mText += Hex[code >> 4];
        mText += Hex[code & 0xF];
      } else {
        mText += c;
      }
    }
    mText += '"';
  }

  std::string& mText;
  std::vector<tLevel> mLevels;
  bool mAfterKey = false;
};

// Compares addresses, not contents. A sail that is not in the list gives the size of the list, one
// past the last valid index.
int SailIndex(const tShip& ship, const tSail* sail) {
  const auto found = std::find_if(ship.Sails.begin(), ship.Sails.end(), [&](const auto& s) { return s.get() == sail; });
  return static_cast<int>(found - ship.Sails.begin());
}

// The indices count from 0 and match the order of the "Sails" array, which is written from the
// same list.
void SailIndices(tJsonWriter& json, const tShip& ship, const std::vector<tSail*>& sails) {
  json.BeginArray(false);
  for (const tSail* sail : sails) json.Value(SailIndex(ship, sail));
  json.EndArray();
}

void PartForces(tJsonWriter& json, const tShipPart& part) {
  json.Field("Force", part.Force);
  json.Field("Moment", part.Moment);
}

}  // namespace

void AppendShipJson(std::string& text, const tShip& ship) {
  tJsonWriter json(text);
  json.BeginObject(true);
  json.Key("Name");
  json.Text(ship.Name);
  json.Field("TotalMass", ship.TotalMass);
  json.Field("GravityCentre", ship.GravityCentre);
  json.Field("LateralCentre", ship.LateralCentre);
  json.Field("TurningInertia", ship.TurningInertia);
  json.Field("RollingInertia", ship.RollingInertia);
  json.Field("CapsizeHeel", ship.CapsizeHeel);
  json.Field("VelicCentre", ship.GetVelicCentre());

  json.Key("Hull");
  // A ship without a hull still gets the key, with null as its value, so readers find the same
  // keys for any ship. The rudder is treated alike.
  if (const tHull* hull = ship.Hull.get()) {
    json.BeginObject(true);
    json.Field("Mass", hull->Mass);
    json.Field("Position", hull->Position);
    json.Field("Draught", hull->Draught);
    json.Field("SectionFactor", hull->SectionFactor);
    json.Field("StabilityFactor", hull->StabilityFactor);
    json.Field("LateralPlaneMoment", hull->LateralPlaneMoment);
    PartForces(json, *hull);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("Rudder");
  if (const tRudder* rudder = ship.Rudder.get()) {
    json.BeginObject(true);
    json.Field("Mass", rudder->Mass);
    json.Field("Position", rudder->Position);
    PartForces(json, *rudder);
    json.EndObject();
  } else {
    json.Null();
  }

  json.Key("SailPlan");
  json.BeginObject(true);
  json.Field("Front", ship.SailPlanFront);
  json.Field("Back", ship.SailPlanBack);
  json.Field("Top", ship.SailPlanTop);
  json.Field("Bottom", ship.SailPlanBottom);
  json.EndObject();
  json.Key("SailsAscendingX");
  SailIndices(json, ship, ship.SailsAscendingX);
  json.Key("SailGroups");
  json.BeginArray(false);
  // One inner array per group, so its place in the outer array is the group's place in SailGroups;
  // an empty group gives [].
  for (const auto& group : ship.SailGroups) SailIndices(json, ship, group);
  json.EndArray();

  json.Field("WorldPosition", ship.WorldPosition);
  json.Field("HeadingDeg", ship.HeadingDeg());
  json.Field("Heel", ship.NormalisedHeel());
  json.Field("Velocity", ship.Velocity);
  json.Field("YawRate", ship.YawRate);
  json.Field("RollRate", ship.RollRate);
  json.Field("ApparentWind", ship.ApparentWind);
  json.Field("TotalForce", ship.TotalForce);
  json.Field("TotalMoment", ship.TotalMoment);

  json.Key("Masts");
  // The list is multiline and its objects are not, which puts each mast on one line. The sails
  // below follow the same layout.
  json.BeginArray(true);
  for (const auto& mast : ship.Masts) {
    json.BeginObject(false);
    json.Key("Name");
    json.Text(mast->Name);
    json.Field("Mass", mast->Mass);
    json.Field("Position", mast->Position);
    json.EndObject();
  }
  json.EndArray();

  json.Key("Sails");
  json.BeginArray(true);
  for (const auto& sail : ship.Sails) {
    json.BeginObject(false);
    json.Field("Kind", sail->KindName());
    json.Key("Name");
    json.Text(sail->Name);
    json.Field("SailGroup", sail->SailGroup);
    json.Field("Area", sail->Area);
    json.Field("Mass", sail->Mass);
    json.Field("Position", sail->Position);
    json.Key("Corners");
    json.BeginArray(false);
    for (const tVector& corner : sail->Corners) json.Value(corner);
    json.EndArray();
    json.Field("Exposure", sail->Exposure);
    json.Field("HitCount", sail->HitCount);
    json.Field("ProjectedArea", sail->ProjectedArea);
    PartForces(json, *sail);
    json.Field("Thrust", sail->Thrust);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}
