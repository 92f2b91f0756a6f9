// The ship's JSON: valid for any name, and a ship lacking parts still prints.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Ship.h"
#include "ShipJson.h"
#include "TestShips.h"

namespace {

// Checks that the text from AppendShipJson parses with Qt and agrees with the ship it was made
// from. Each test prepares a tShip, appends its JSON to an empty string and reads it back through
// Parse. Parse records a syntax error without stopping the test and then returns an empty object,
// so later lookups find nothing.
QJsonObject Parse(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
  return document.object();
}

TEST(ShipJsonTest, NamesAreEscapedAndDecoded) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ship.Name = "Le \"Bel\\Ami\"\tde Cherbourg \xE0 \x01 \x7F \x81";  // 0x81 decodes to a C1 control
  ship.Sails.front()->Name = "Grand'voile \x80";
  std::string text;
  AppendShipJson(text, ship);
  const QJsonObject json = Parse(text);
  EXPECT_EQ(json["Name"].toString(), QString::fromUtf8("Le \"Bel\\Ami\"\tde Cherbourg \u00E0 \u0001 \u007F \u0081"));
  // JSON allows 0x7F and 0x81 unescaped, so the parsed name would be equal either way; only the
  // raw text shows that they were escaped.
  EXPECT_NE(text.find("\\u0001 \\u007f \\u0081\""), std::string::npos) << text;  // not raw on a terminal
  EXPECT_EQ(json["Sails"][0]["Name"].toString(), QString::fromUtf8("Grand'voile \u20AC"));
  EXPECT_EQ(json["Sails"][0]["Kind"].toString(), "Square");
}

TEST(ShipJsonTest, SailListsAreIndicesIntoTheSails) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  std::string text;
  AppendShipJson(text, ship);
  const QJsonObject json = Parse(text);
  const QJsonArray ascending = json["SailsAscendingX"].toArray();
  ASSERT_EQ(ascending.size(), ship.SailCount());
  // Pointers are compared, so each index must lead to the very same sail, not one with an equal
  // name.
  for (int i = 0; i < ship.SailCount(); ++i)
    EXPECT_EQ(ship.Sails[static_cast<std::size_t>(ascending[i].toInt())].get(), ship.SailsAscendingX[static_cast<std::size_t>(i)]);
  const QJsonArray groups = json["SailGroups"].toArray();
  ASSERT_EQ(groups.size(), static_cast<qsizetype>(ship.SailGroups.size()));
  // A group's place in the outer array is its number, which each sail listed there must carry.
  for (qsizetype g = 0; g < groups.size(); ++g)
    for (const QJsonValue index : groups[g].toArray())
      EXPECT_EQ(ship.Sails[static_cast<std::size_t>(index.toInt())]->SailGroup, g);
  EXPECT_EQ(json["Masts"].toArray().size(), ship.MastCount());
}

// A ship without parts (what a failed read leaves) prints null parts and non-numbers as strings.
TEST(ShipJsonTest, EmptyShip) {
  tWorld world;
  tShip ship(world);
  std::string text;
  AppendShipJson(text, ship);
  const QJsonObject json = Parse(text);
  // isNull() is false for an absent key, so the key itself must be printed with a null value.
  EXPECT_TRUE(json["Hull"].isNull());
  EXPECT_TRUE(json["Rudder"].isNull());
  // toString() gives an empty string for a JSON number, so this also proves that the value is a
  // string.
  EXPECT_EQ(json["VelicCentre"][0].toString(), "nan");
  EXPECT_EQ(json["Sails"].toArray().size(), 0);
}

}  // namespace
