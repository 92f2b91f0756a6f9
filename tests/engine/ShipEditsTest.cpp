// The ship's structural edits: deleting masts and sails with what they carry, re-hanging a sail,
// re-seating a mast, and shifting what stands on a mast.

#include <gtest/gtest.h>

#include <vector>

#include "Ship.h"

namespace {

// A hull 2 m high; the main mast on it at (5, 0, 2), 20 m, upright, with a topmast on its head
// at (5, 0, 22); a fore mast at (10, 0, 0) on the hull; one square sail on each mast.
class ShipEditsTest : public ::testing::Test {
 public:
  void SetUp() override {
    Ship.Clear();
    BuildDefaultShip(Ship);
    Main = &AddMast(nullptr, {5, 0, 2, 0}, 20.0);
    Top = &AddMast(Main, {5, 0, 22, 0}, 15.0);
    Fore = &AddMast(nullptr, {10, 0, 0, 0}, 10.0);
    MainSail = &AddSail(*Main, {5.3f, 0, 20, 0});
    TopSail = &AddSail(*Top, {5.3f, 0, 30, 0});
    ForeSail = &AddSail(*Fore, {10.3f, 0, 8, 0});
    Ship.Rebuild();
  }

  tMast& AddMast(tMast* on, tVector foot, double length) {
    tMast& mast = Ship.AddMast(on);
    mast.Foot = foot;
    mast.Length = length;
    mast.Diameter = 0.4;
    return mast;
  }
  tSail& AddSail(tMast& mast, tVector anchor) {
    tSail& sail = Ship.AddSail(skSquare, mast);
    sail.Anchor = anchor;
    sail.Heights[0] = 5.0;
    sail.HeadWidth = 4.0;
    sail.FootWidth = 5.0;
    return sail;
  }

  std::vector<const tMast*> MastList() const {
    std::vector<const tMast*> masts;
    for (const auto& mast : Ship.Masts) masts.push_back(mast.get());
    return masts;
  }
  std::vector<const tSail*> SailList() const {
    std::vector<const tSail*> sails;
    for (const auto& sail : Ship.Sails) sails.push_back(sail.get());
    return sails;
  }

  tWorld World;
  tShip Ship{World};
  tMast* Main = nullptr;
  tMast* Top = nullptr;
  tMast* Fore = nullptr;
  tSail* MainSail = nullptr;
  tSail* TopSail = nullptr;
  tSail* ForeSail = nullptr;
};

void ExpectAt(const tVector& v, float x, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST_F(ShipEditsTest, DeletingAMastTakesWhatStandsOnItAndRenumbersTheRest) {
  // A topmast listed before the mast it stands on goes too.
  tMast& early = **Ship.Masts.insert(Ship.Masts.begin(), std::make_unique<tMast>(Ship, Top));
  AddSail(early, {5, 0, 40, 0});
  Ship.Rebuild();
  const tShip::tCarried carried = Ship.CarriedBy(*Main);
  EXPECT_EQ(carried.Masts, 2);
  EXPECT_EQ(carried.Sails, 3);
  ASSERT_EQ(Ship.SailsAscendingX.size(), 4u);

  Ship.DeleteMast(*Main);
  EXPECT_EQ(MastList(), std::vector<const tMast*>{Fore});
  EXPECT_EQ(SailList(), std::vector<const tSail*>{ForeSail});
  EXPECT_EQ(Fore->ID, 0);
  // The derived lists hold no freed sail before the rebuild.
  EXPECT_EQ(Ship.SailsAscendingX, std::vector<tSail*>{ForeSail});
  EXPECT_EQ(Ship.SailsDescendingX, std::vector<tSail*>{ForeSail});
  for (const auto& group : Ship.SailGroups)
    for (const tSail* sail : group) EXPECT_EQ(sail, ForeSail);
  Ship.Rebuild();
  EXPECT_EQ(Ship.MastCount(), 1);
}

TEST_F(ShipEditsTest, DeletingASailKeepsTheOthersInOrder) {
  Ship.DeleteSail(*TopSail);
  EXPECT_EQ(SailList(), (std::vector<const tSail*>{MainSail, ForeSail}));
  EXPECT_EQ(Ship.SailsAscendingX.size(), 2u);
  EXPECT_EQ(MastList(), (std::vector<const tMast*>{Main, Top, Fore}));
}

TEST_F(ShipEditsTest, PartsOfAnotherShipAreLeftAlone) {
  tShip other(World);
  tMast& stranger = other.AddMast(nullptr);
  tSail& strangerSail = other.AddSail(skJib, stranger);
  Ship.DeleteMast(stranger);
  Ship.DeleteSail(strangerSail);
  EXPECT_FALSE(Ship.MoveSail(strangerSail, *Main));
  EXPECT_FALSE(Ship.MoveSail(*MainSail, stranger));
  EXPECT_FALSE(Ship.MoveMast(stranger, Main));
  EXPECT_FALSE(Ship.MoveMast(*Fore, &stranger));
  EXPECT_EQ(Ship.MastCount(), 3);
  EXPECT_EQ(Ship.SailCount(), 3);
  EXPECT_EQ(other.MastCount(), 1);
  EXPECT_EQ(MainSail->Mast, Main);
  EXPECT_EQ(Fore->SupportingMast, nullptr);
}

TEST_F(ShipEditsTest, AMovedSailKeepsItsPlaceOnItsMast) {
  // From the main mast's foot (5, 0, 2) to the fore mast's (10, 0, 0).
  EXPECT_TRUE(Ship.MoveSail(*MainSail, *Fore));
  EXPECT_EQ(MainSail->Mast, Fore);
  ExpectAt(MainSail->Anchor, 10.3f, 18.0f);
  // On its own mast nothing moves.
  EXPECT_FALSE(Ship.MoveSail(*MainSail, *Fore));
  ExpectAt(MainSail->Anchor, 10.3f, 18.0f);
}

TEST_F(ShipEditsTest, AMovedMastTakesWhatStandsOnIt) {
  struct tCase {
    const char* Name;
    tMast* ShipEditsTest::*Mast;
    tMast* ShipEditsTest::*Onto;  // null member: the hull
    float FootX, FootZ;
    float ShiftX, ShiftZ;  // of its sails and of what stands on it
  };
  const tCase cases[] = {
      // On the hull at (10, 0, 0), onto the main mast's head (5, 0, 22).
      {"hull mast onto a mast", &ShipEditsTest::Fore, &ShipEditsTest::Main, 15, 22, 5, 22},
      // On the main mast's head, onto the deck of a hull 2 m high.
      {"topmast onto the hull", &ShipEditsTest::Top, nullptr, 0, 2, -5, -20},
      // With its topmast: both rise by the fore mast's head.
      {"mast with a topmast onto a mast", &ShipEditsTest::Main, &ShipEditsTest::Fore, 15, 12, 10, 10},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();  // a fresh ship for each case
    tMast& mast = *(this->*c.Mast);
    tMast* onto = c.Onto ? this->*c.Onto : nullptr;
    std::vector<tVector> before;
    for (const auto& sail : Ship.Sails) before.push_back(sail->Anchor);
    const tVector topFoot = Top->Foot;
    ASSERT_TRUE(Ship.MoveMast(mast, onto));
    EXPECT_EQ(mast.SupportingMast, onto);
    ExpectAt(mast.Foot, c.FootX, c.FootZ);
    for (std::size_t i = 0; i < Ship.Sails.size(); ++i) {
      const tSail& sail = *Ship.Sails[i];
      const bool carried = sail.Mast == &mast || StandsOn(*sail.Mast, mast);
      ExpectAt(sail.Anchor, before[i].x + (carried ? c.ShiftX : 0), before[i].z + (carried ? c.ShiftZ : 0));
    }
    if (&mast == Main) ExpectAt(Top->Foot, topFoot.x + c.ShiftX, topFoot.z + c.ShiftZ);
  }
}

TEST_F(ShipEditsTest, AMastIsNeverSeatedOnItselfNorOnWhatItCarries) {
  const tVector mainFoot = Main->Foot;
  EXPECT_FALSE(Ship.MoveMast(*Main, Main));
  EXPECT_FALSE(Ship.MoveMast(*Main, Top));
  // Onto what it stands on already: it keeps its foot.
  EXPECT_FALSE(Ship.MoveMast(*Top, Main));
  EXPECT_FALSE(Ship.MoveMast(*Fore, nullptr));
  EXPECT_EQ(Main->SupportingMast, nullptr);
  EXPECT_EQ(Top->SupportingMast, Main);
  EXPECT_EQ(Main->Foot, mainFoot);
  ExpectAt(Fore->Foot, 10, 0);
}

TEST_F(ShipEditsTest, ShiftingWhatAMastCarriesReachesEveryLevel) {
  // The main mast grown from 20 m to 22 m: its sail, its topmast and the topmast's sail rise by 2 m.
  Ship.MoveDependents(*Main, 0.0, 2.0);
  ExpectAt(MainSail->Anchor, 5.3f, 22);
  ExpectAt(Top->Foot, 5, 24);
  ExpectAt(TopSail->Anchor, 5.3f, 32);
  ExpectAt(Main->Foot, 5, 2);
  ExpectAt(ForeSail->Anchor, 10.3f, 8);
  ExpectAt(Fore->Foot, 10, 0);
}

TEST_F(ShipEditsTest, AShiftEndsOnMastsStandingInARing) {
  // No editor makes a ring, and the reader refuses one; a shift must end all the same.
  Main->SupportingMast = Top;
  Ship.MoveDependents(*Fore, 1.0, 1.0);
  ExpectAt(Fore->Foot, 10, 0);
  ExpectAt(ForeSail->Anchor, 11.3f, 9);
  EXPECT_TRUE(StandsOn(*Main, *Top));
  EXPECT_FALSE(StandsOn(*Fore, *Main));
  Ship.MoveDependents(*Main, 1.0, 0.0);
  ExpectAt(MainSail->Anchor, 6.3f, 20);
}
