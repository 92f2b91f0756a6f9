// The sample fleet in ships/: every ship loads, floats, keeps its bytes through save and load,
// and sails; together the ships show every part of the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "Ship.h"
#include "ShipFile.h"
#include "TestFiles.h"
#include "TestShips.h"

namespace fs = std::filesystem;

namespace {

const fs::path FleetFolder = fs::path(VELAQUIN_SOURCE_DIR) / "ships";

std::vector<fs::path> FleetFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(FleetFolder, error))
    if (entry.path().extension() == ".ship") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> FleetFileNames() {
  std::vector<std::string> names;
  for (const fs::path& file : FleetFiles()) names.push_back(file.filename().string());
  return names;
}

bool IsFinite(const tVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool MotionIsFinite(const tShip& ship) {
  return IsFinite(ship.Velocity) && IsFinite(ship.WorldPosition) && IsFinite(ship.HeadingVector) &&
         IsFinite(ship.TotalForce) && IsFinite(ship.TotalMoment) && IsFinite(ship.ApparentWind) &&
         std::isfinite(ship.YawRate) && std::isfinite(ship.RollRate) && std::isfinite(ship.Heel);
}

class SampleFleetTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { ship.LoadFromFile((FleetFolder / GetParam()).string()); }

  tWorld world;
  tShip ship{world};
};

}  // namespace

TEST_P(SampleFleetTest, LoadsAndFloats) {
  ASSERT_TRUE(ship.Hull);
  ASSERT_TRUE(ship.Rudder);
  EXPECT_GT(ship.TotalMass, 0.0);
  EXPECT_GT(ship.Hull->Draught, 0.0);
  EXPECT_LT(ship.Hull->Draught, ship.Hull->Height);
  EXPECT_GT(ship.Hull->BallastMass + ship.Hull->StoresMass, 0.0);
  EXPECT_GE(ship.SailCount(), 1);
  for (const auto& sail : ship.Sails) EXPECT_GT(sail->Area, 0.0) << sail->Name;
}

// The files are the writer's own output, so save, load, save gives the same bytes.
TEST_P(SampleFleetTest, KeepsItsBytesThroughSaveAndLoad) {
  const std::string bytes = ReadBytes(FleetFolder / GetParam());
  EXPECT_EQ(FormatShipFile(ship), bytes);
  tShip again(world);
  std::istringstream in(bytes);
  LoadShipFromStream(again, in);
  EXPECT_EQ(FormatShipFile(again), bytes);
}

// A minute in a light beam wind from port with every sail braced or sheeted to 40 degrees.
TEST_P(SampleFleetTest, GathersWayInABeamWind) {
  SetWind(world, 270.0, 3.0);
  for (auto& sail : ship.Sails) sail->SetTrim(0, DegToRad(-40.0));
  for (int step = 0; step < 1200; ++step) {
    ship.Step(0.05);
    ASSERT_TRUE(MotionIsFinite(ship)) << "after " << step * 0.05 << " s";
    ASSERT_LT(std::fabs(ship.Heel), HalfPi) << "capsized after " << step * 0.05 << " s";
  }
  EXPECT_GT(ship.Velocity.x, 0.25f);       // m/s ahead
  EXPECT_GT(ship.WorldPosition.x, 5.0f);  // m made good along the first heading
}

// Every ship of the folder, so that a new sample ship is tested without an edit here.
INSTANTIATE_TEST_SUITE_P(Ships, SampleFleetTest, testing::ValuesIn(FleetFileNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

TEST(SampleFleetContentsTest, KnorrIsTheVikingCargoShip) {
  tWorld world;
  tShip knorr(world);
  knorr.LoadFromFile((FleetFolder / "Knorr.ship").string());
  EXPECT_NEAR(knorr.Hull->Length, 16.0, 0.5);
  EXPECT_NEAR(knorr.Hull->Beam, 4.8, 0.2);
  EXPECT_NEAR(knorr.Hull->Height, 2.1, 0.2);
  ASSERT_EQ(knorr.MastCount(), 1);
  ASSERT_EQ(knorr.SailCount(), 1);
  EXPECT_EQ(knorr.Sails[0]->SailKind(), skSquare);
  EXPECT_NEAR(knorr.Sails[0]->Area, 90.0, 5.0);
}

TEST(SampleFleetContentsTest, TheFleetShowsEveryPartOfTheModel) {
  std::set<int> kinds;
  bool topmast = false, decks = false, groups = false, eightBitName = false;
  int largestSailCount = 0;
  ASSERT_GE(FleetFiles().size(), 6u);
  for (const fs::path& file : FleetFiles()) {
    tWorld world;
    tShip ship(world);
    ship.LoadFromFile(file.string());
    for (const auto& sail : ship.Sails) kinds.insert(sail->SailKind());
    for (const auto& mast : ship.Masts) topmast = topmast || mast->SupportingMast != nullptr;
    decks = decks || ship.Hull->DeckCount() > 0;
    groups = groups || ship.SailGroups.size() > 1;
    for (unsigned char c : ship.Name) eightBitName = eightBitName || c >= 0x80;
    largestSailCount = std::max(largestSailCount, ship.SailCount());
  }
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(SailKindCount));
  EXPECT_TRUE(topmast);
  EXPECT_TRUE(decks);
  EXPECT_TRUE(groups);
  EXPECT_TRUE(eightBitName);
  EXPECT_GE(largestSailCount, 25);  // the frigate
}
